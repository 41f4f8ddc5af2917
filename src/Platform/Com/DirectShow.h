// The system's DirectShow, Direct3D 9 and Media Foundation headers, with what MinGW's lack.
#pragma once

#include "Platform/Com/Com.h"

#include <mmreg.h>

#include <dshow.h>

#include <d3d9.h>
#include <dvdmedia.h>
#include <vmr9.h>

#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>

#include <dxva2api.h>
#include <evr.h>
#include <evr9.h>

#include "Platform/Com/SystemGuids.h"
