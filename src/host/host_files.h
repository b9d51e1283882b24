// What the host's two file sources share: the record of the last failed call.
#pragma once

// Keeps errno of a call that has just failed, so that the error text stays
// that of the failure even when later calls (a cleanup) change errno.
void RememberFileError();
