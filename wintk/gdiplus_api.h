// GDI+ for the toolkit. The lean Windows header leaves out the COM stream
// interfaces that GDI+ declares its image functions with.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>
