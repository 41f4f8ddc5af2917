// The metadata library's handler: fills the caller's container with what content detection finds.

#include "ContentDetection/ContentProperties.h"
#include "Outside/KyMetaData.h"
#include "Platform/Com/Com.h"
#include "RuntimeLogger/Log.h"

namespace
{

using namespace KyMetaData;

// A null list lets every name pass, while a list that is there but empty lets none. Names must
// match exactly, case included.
bool IsWanted(const IKyStringContainer* pWanted, const std::wstring& name)
{
    for (unsigned index = 0; pWanted && index < pWanted->GetCount(); ++index)
    {
        if (name == pWanted->GetAt(index))
            return true;
    }
    return !pWanted;
}

// Stops at the first property that the target refuses; those stored before it stay there.
HRESULT Store(const PropertyMap& properties, const IKyStringContainer* pWanted, IPropertyContainer& target)
{
    for (const auto& [name, value] : properties)
    {
        if (!IsWanted(pWanted, name))
            continue;
        // A value that is not text has to hold a long, since std::get throws for anything else.
        const auto* pText = std::get_if<std::wstring>(&value);
        const bool stored = pText ? target.SetString(name.c_str(), pText->c_str())
                                  : target.SetLong(name.c_str(), std::get<long>(value));
        QV_RETURN_IF_FALSE(stored, E_OUTOFMEMORY);
    }
    return S_OK;
}

// Has no state, so one serves all callers.
class CMetaDataHandler final : public IMetaDataHandler
{
public:
    HRESULT ExtractMetaData(IKyStringContainer* pWanted, IStream* pSource, IMetaDataContainer* pTarget) override
    {
        QV_RETURN_IF_NULL(pTarget);
        ContentProperties content;
        // Detection comes before the target is touched, so a source that cannot be read leaves the
        // container as it was.
        QV_RETURN_IF_FAILED(ReadContentProperties(pSource, content));

        CComPtr<IPropertyContainer> pProperties;
        QV_RETURN_IF_FAILED(pTarget->GetGeneralPropertyContainer(&pProperties));
        QV_RETURN_IF_FAILED(Store(content.general, pWanted, *pProperties));
        for (long index = 0; const PropertyMap& stream : content.streams)
        {
            // Streams are numbered from 0 in the order detection gives them, and each has to be
            // inserted before its properties can be asked for.
            QV_RETURN_IF_FAILED(pTarget->InsertStream(index));
            QV_RETURN_IF_FAILED(pTarget->GetStreamPropertyContainer(index++, &pProperties));
            QV_RETURN_IF_FAILED(Store(stream, pWanted, *pProperties));
        }
        return S_OK;
    }
};

constinit CMetaDataHandler g_handler;

} // namespace

IMetaDataHandler* GetMetaDataHandler2()
{
    return &g_handler;
}

// The handler is a static object without a reference count, so there is nothing to free.
void ReleaseMetaDataHandler2(IMetaDataHandler*) {}
