// Serves the proxies that the DLL is linked with, through the RPC runtime.
#include <rpcproxy.h>

extern const ProxyFileInfo* g_proxyFiles[];

static CStdPSFactoryBuffer g_factory;

// The generated stub tables refer to these two by name.
ULONG STDMETHODCALLTYPE CStdStubBuffer_Release(IRpcStubBuffer* pStub)
{
    return NdrCStdStubBuffer_Release(pStub, (IPSFactoryBuffer*)&g_factory);
}

ULONG STDMETHODCALLTYPE CStdStubBuffer2_Release(IRpcStubBuffer* pStub)
{
    return NdrCStdStubBuffer2_Release(pStub, (IPSFactoryBuffer*)&g_factory);
}

HRESULT ProxyStubGetClassObject(const CLSID* pClsid, const IID* pIid, void** ppv, const CLSID* pProxyStubClsid)
{
    return NdrDllGetClassObject(pClsid, pIid, ppv, g_proxyFiles, pProxyStubClsid, &g_factory);
}

HRESULT ProxyStubCanUnloadNow(void)
{
    return NdrDllCanUnloadNow(&g_factory);
}

HRESULT ProxyStubRegister(HMODULE hModule, const CLSID* pProxyStubClsid)
{
    return NdrDllRegisterProxy(hModule, g_proxyFiles, pProxyStubClsid);
}

HRESULT ProxyStubUnregister(HMODULE hModule, const CLSID* pProxyStubClsid)
{
    return NdrDllUnregisterProxy(hModule, g_proxyFiles, pProxyStubClsid);
}

BOOL ProxyStubGetInterface(unsigned index, IID* pIid, const char** pName)
{
    for (const ProxyFileInfo** ppFile = g_proxyFiles; *ppFile; ++ppFile)
    {
        const ProxyFileInfo* pFile = *ppFile;
        if (index < pFile->TableSize)
        {
            *pIid = *pFile->pStubVtblList[index]->header.piid;
            *pName = pFile->pNamesArray[index];
            return TRUE;
        }
        index -= pFile->TableSize;
    }
    return FALSE;
}
