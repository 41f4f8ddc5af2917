/*
 * Walks and edits a topology as a single chain: each walk starts at the last source node and
 * follows output 0 until a node has no further output. Reconnecting swaps the object at the end of
 * the chain, inserting splices a transform in by its type value, and placing the picture picks the
 * last suitable transform. An object without a readable type value counts as 0, which lets the
 * presenter's node pass through the same comparisons as the effects.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/EffectTopology.h"

#include "Outside/GpuVideoEffects.h"
#include "RuntimeLogger/Log.h"

namespace
{
// The lookup result is kept for the whole process, a failed one too: if the function is not found
// the first time, each later call returns E_FAIL.
HRESULT CreateTransformNode(IMFTopologyNode** ppNode)
{
    // Looked for once. The library stays loaded, because the nodes outlive any caller.
    static const auto pfnCreateNode = [] {
        CDynamicLibrary library(L"mf.dll", CDynamicLibrary::Search::ApplicationAndSystem);
        const auto pfn = library.Find<decltype(MFCreateTopologyNode)>("MFCreateTopologyNode");
        if (pfn)
            library.Detach();
        return pfn;
    }();
    return pfnCreateNode ? pfnCreateNode(MF_TOPOLOGY_TRANSFORM_NODE, ppNode) : E_FAIL;
}

// With three source nodes this takes index 2. An empty collection is asked for index 0, since 0 -
// 1 would wrap around in a DWORD, and the failure of GetElement is returned.
HRESULT GetLastSourceNode(IMFTopology* pTopology, IMFTopologyNode** ppSourceNode)
{
    CComPtr<IMFCollection> pNodeCollection;
    QV_RETURN_IF_FAILED(pTopology->GetSourceNodeCollection(&pNodeCollection));
    DWORD dwElements = 0;
    QV_RETURN_IF_FAILED(pNodeCollection->GetElementCount(&dwElements));
    CComPtr<IUnknown> pSourceNodeUnk;
    // A failed call is logged as it is spelled.
    // clang-format off
    QV_RETURN_IF_FAILED(pNodeCollection->GetElement(dwElements > 0 ? (dwElements-1) : 0, &pSourceNodeUnk));
    // clang-format on
    QV_RETURN_IF_FAILED_AS("call", "pSourceNodeUnk.QueryInterface(&pSourceNode)",
                           pSourceNodeUnk.QueryInterface(ppSourceNode));
    return S_OK;
}

// The input index is asked for though nothing reads it: the interface does not let a caller pass none.
HRESULT GetNextNode(IMFTopologyNode* pNode, IMFTopologyNode** ppNextNode)
{
    DWORD dwInput = 0;
    // Fails at a node whose output 0 is unconnected; the walks below rely on that failure to find
    // the end of the chain.
    return pNode->GetOutput(0, ppNextNode, &dwInput);
}

CComPtr<IUnknown> ObjectOf(IMFTopologyNode* pNode)
{
    CComPtr<IUnknown> pObject;
    // A node without an object yields null, which TypeValueOf reads as 0.
    pNode->GetObject(&pObject);
    return pObject;
}

// 0 for anything but a transform that has the attribute.
INT32 TypeValueOf(IUnknown* pObject)
{
    const CComQIPtr<IMFTransform> pTransform(pObject);
    CComPtr<IMFAttributes> pAttributes;
    UINT32 uType = 0;
    if (!pTransform || FAILED(QV_LOG_IF_FAILED(pTransform->GetAttributes(&pAttributes))) ||
        FAILED(QV_LOG_IF_FAILED(pAttributes->GetUINT32(VE_TRANSFORM_TYPE_ID, &uType))))
    {
        return 0;
    }
    return static_cast<INT32>(uType);
}

bool IsRenderingPlugin(IUnknown* pObject)
{
    const INT32 iType = TypeValueOf(pObject);
    return iType == 1 || iType == 2;
}
} // namespace

HRESULT ReconnectToCustomPresenter(IMFTopology* pTopology, IUnknown* pCustomPresenterObj)
{
    QV_RETURN_IF_NULL(pTopology);
    QV_RETURN_IF_NULL(pCustomPresenterObj);

    CComPtr<IMFTopologyNode> pSourceNode;
    QV_RETURN_IF_FAILED(GetLastSourceNode(pTopology, &pSourceNode));
    CComPtr<IMFTopologyNode> pRendererNode;
    QV_RETURN_IF_FAILED_AS("call", "pSourceNode->GetOutput(0, &pRendererNode, NULL)",
                           GetNextNode(pSourceNode, &pRendererNode));
    // The node keeps its place and only its object changes, between cutting the link and restoring
    // it. A failure after the cut leaves the source node unconnected, so the caller must give up
    // the topology.
    QV_RETURN_IF_FAILED(pSourceNode->DisconnectOutput(0));
    QV_RETURN_IF_FAILED(pRendererNode->SetObject(pCustomPresenterObj));
    return QV_LOG_IF_FAILED_AS("call", "pSourceNode->ConnectOutput(0, pRendererNode, NULL)",
                               pSourceNode->ConnectOutput(0, pRendererNode, 0));
}

HRESULT InsertEffectTransform(IMFTopology* pTopology, IMFTransform* pEffect)
{
    const INT32 iEffectType = TypeValueOf(pEffect);
    CComPtr<IMFTopologyNode> pEffectNode;
    QV_RETURN_IF_FAILED(CreateTransformNode(&pEffectNode));
    QV_RETURN_IF_FAILED(pTopology->AddNode(pEffectNode));
    QV_RETURN_IF_FAILED(pEffectNode->SetObject(pEffect));

    CComPtr<IMFTopologyNode> pCurrNode;
    QV_RETURN_IF_FAILED(GetLastSourceNode(pTopology, &pCurrNode));
    CComPtr<IMFTopologyNode> pNextNode;
    QV_RETURN_IF_FAILED(GetNextNode(pCurrNode, &pNextNode));
    // Steps past transforms with a smaller or equal type value, so equal effects stay in the order
    // of their insertion. For type 2 in a chain of types 1, 3 and the presenter, it passes 1 and
    // stops before 3. The presenter counts as 0 and would be passed as well, but it has no next
    // node, which ends the loop in front of it.
    for (CComPtr<IMFTopologyNode> pBeyond;
         iEffectType >= TypeValueOf(ObjectOf(pNextNode)) && SUCCEEDED(GetNextNode(pNextNode, &pBeyond));)
    {
        pCurrNode = std::exchange(pNextNode, pBeyond);
    }

    QV_RETURN_IF_FAILED(pCurrNode->DisconnectOutput(0));
    QV_RETURN_IF_FAILED(pCurrNode->ConnectOutput(0, pEffectNode, 0));
    QV_RETURN_IF_FAILED(pEffectNode->ConnectOutput(0, pNextNode, 0));
    return S_OK;
}

HRESULT SetStreamOutputRectOnRenderingPlugins(IMFGetService* pEvr, const MFVideoNormalizedRect& rcTargetN)
{
    CComPtr<IMFTopology> pTopology;
    QV_RETURN_IF_FAILED_AS("call",
                           "pEvr->GetService(MR_VIDEO_RENDER_SERVICE, __uuidof(IMFTopology), "
                           "reinterpret_cast<void**>(&pTopology))",
                           pEvr->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pTopology)));
    CComPtr<IMFTopologyNode> pCurrNode;
    QV_RETURN_IF_FAILED(GetLastSourceNode(pTopology, &pCurrNode));
    CComPtr<IMFTopologyNode> pNextNode;
    HRESULT hr =
        QV_LOG_IF_FAILED_AS("call", "pCurrNode->GetOutput(0, &pNextNode, &dwTmp)", GetNextNode(pCurrNode, &pNextNode));

    CComPtr<IMFVideoMixerControl> pLastPlugin;
    while (SUCCEEDED(hr))
    {
        const CComQIPtr<IMFVideoMixerControl> pMixerControl(ObjectOf(pNextNode));
        // Needs both the mixer control and type value 1 or 2; a later match replaces an earlier
        // one.
        if (pMixerControl && IsRenderingPlugin(pMixerControl))
            pLastPlugin = pMixerControl;
        pCurrNode = std::exchange(pNextNode, nullptr);
        hr = GetNextNode(pCurrNode, &pNextNode);
    }
    // The walk ends only on a failure, so without a matching plugin the caller gets that failure
    // and can tell that nothing was placed.
    return pLastPlugin ? pLastPlugin->SetStreamOutputRect(0, &rcTargetN) : hr;
}
