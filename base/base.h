// The base layer's chief header: what every layer shares and none owns. Plain C++ only (no Qt, and
// nothing of the other layers), so the RTF reader and writer may use all of it.
#pragma once

#include "base/ascii.h"
#include "base/clipboard_formats.h"
#include "base/clipboard_offer.h"
#include "base/scoped_flag.h"
#include "base/utf8.h"
