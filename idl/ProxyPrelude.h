// Included ahead of every generated proxy: declares the IUnknown thunks, which MinGW's headers hide from proxy code.
#pragma once

#include <rpc.h>
#include <rpcndr.h>

struct IUnknown;
HRESULT __stdcall IUnknown_QueryInterface_Proxy(struct IUnknown* This, REFIID riid, void** ppvObject);
ULONG __stdcall IUnknown_AddRef_Proxy(struct IUnknown* This);
ULONG __stdcall IUnknown_Release_Proxy(struct IUnknown* This);
