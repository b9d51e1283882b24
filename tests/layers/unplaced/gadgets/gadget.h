// A folder the order of the layers does not name.
#pragma once
