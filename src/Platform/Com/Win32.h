// The Windows and COM headers, in the order that they need.
#pragma once

#include <winsock2.h>

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <olectl.h>
