// A low layer that reaches up: the check refuses it.
#pragma once

#include "startup/start_up.h"
