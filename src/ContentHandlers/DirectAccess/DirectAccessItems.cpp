#include "ContentHandlers/DirectAccess/DirectAccessItems.h"

#include "Outside/Ids/DiscItems.h"

#include <algorithm>
#include <span>

namespace
{
struct KindName
{
    std::wstring_view name;
    DiscItemKind eKind;
};

constexpr KindName kBDKinds[] = {
    {BdItem::Title, DiscItemKind::Title},
    {BdItem::TitleMultiAngle, DiscItemKind::TitleMultiAngle},
    {BdItem::StreamVideo, DiscItemKind::StreamVideo},
    {BdItem::StreamAudio, DiscItemKind::StreamAudio},
};

constexpr KindName kDvdKinds[] = {
    {DvdItem::Title, DiscItemKind::Title},
    {DvdItem::TitleMultiAngle, DiscItemKind::TitleMultiAngle},
    {DvdItem::StreamVideo, DiscItemKind::StreamVideo},
    {DvdItem::StreamAudio, DiscItemKind::StreamAudio},
    {DvdItem::StreamSubtitle, DiscItemKind::StreamSubtitle},
};

DiscItemKind ReadKind(const CDirectAccessItem& item, const wchar_t* pszTypeKey, std::span<const KindName> kinds)
{
    CComBSTR bstrType;
    item.ReadMetaDataValue(pszTypeKey, &bstrType);
    const auto it = std::ranges::find(kinds, bstrType.View(), &KindName::name);
    return it != kinds.end() ? it->eKind : DiscItemKind::Other;
}
} // namespace

HRESULT CDirectAccessBDItem::CreateDirectAccessBDItem(IQVDiscAccess* pDiscAccess, CDirectAccessItem** ppRoot)
{
    return Create(pDiscAccess, ppRoot);
}

DiscItemKind CDirectAccessBDItem::GetKind() const
{
    return ReadKind(*this, BdItem::Type, kBDKinds);
}

HRESULT CDirectAccessDvdItem::CreateDirectAccessDvdItem(IQVDiscAccess* pDiscAccess, CDirectAccessItem** ppRoot)
{
    return Create(pDiscAccess, ppRoot);
}

DiscItemKind CDirectAccessDvdItem::GetKind() const
{
    return ReadKind(*this, DvdItem::Type, kDvdKinds);
}
