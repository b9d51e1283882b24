// What the host's two file sources share: the record of the last failed call
// and the identity and status of a file from what the system says of it.
#pragma once

#include "host/file_status.h"
#include "host/host.h"

// Keeps errno of a call that has just failed, so that the error text stays
// that of the failure even when later calls (a cleanup) change errno.
void RememberFileError();
