// Callback functors (see callback.h, which holds the classes).
#pragma once

#include "libmods/KelUtil/callback.h"
