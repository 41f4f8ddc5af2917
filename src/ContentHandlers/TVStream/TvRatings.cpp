/*
 * Merges two sources of ratings into one number per dimension and translates the numbers into
 * identifiers for the host. The stream's ratings are stored first by Set, then AddCaptionAdvisory
 * maps the caption type and flags onto the same dimensions through two tables. Levels finally
 * looks up each number in kDimensions and leaves out those without a name. One index runs through
 * all of it: the position in m_ratings is the dimension number, the DimensionIndex and the row of
 * kDimensions.
 */
#include "ContentHandlers/TVStream/TvRatings.h"

#include "Outside/ClosedCaptionAdvisory.h"
#include "Public/Ids/TvParentalLevels.h"

#include <algorithm>
#include <span>

namespace
{
namespace Id = QVPC::TvParentalLevel;

// The order is fixed, because the numbers given to Set index the same array. A new or moved entry
// needs the same change in kDimensions and in the size of m_ratings.
enum DimensionIndex
{
    EntireAudience,
    Dialogue,
    Language,
    Sex,
    Violence,
    Children,
    FantasyViolence,
    MPAA
};

// The position is the rating number, so 4 stands for TV14. Position 0 is a value of its own,
// unlike the -1 of a dimension that was never rated.
constexpr const wchar_t* kEntireAudience[] = {Id::EntireAudience::NotSet, Id::EntireAudience::None,
                                              Id::EntireAudience::TVG,    Id::EntireAudience::TVPG,
                                              Id::EntireAudience::TV14,   Id::EntireAudience::TVMA};
constexpr const wchar_t* kDialogue[] = {Id::Dialogue::NotSet, Id::Dialogue::D};
constexpr const wchar_t* kLanguage[] = {Id::Language::NotSet, Id::Language::L};
constexpr const wchar_t* kSex[] = {Id::Sex::NotSet, Id::Sex::S};
constexpr const wchar_t* kViolence[] = {Id::Violence::NotSet, Id::Violence::V};
constexpr const wchar_t* kChildren[] = {Id::Children::NotSet, Id::Children::TVY, Id::Children::TVY7};
constexpr const wchar_t* kFantasyViolence[] = {Id::FantasyViolence::NotSet, Id::FantasyViolence::FV};
constexpr const wchar_t* kMpaa[] = {Id::MPAA::NotSet, Id::MPAA::NA,   Id::MPAA::G, Id::MPAA::PG, Id::MPAA::PG13,
                                    Id::MPAA::R,      Id::MPAA::NC17, Id::MPAA::X, Id::MPAA::NR};

struct Dimension
{
    const wchar_t* pszId;
    std::span<const wchar_t* const> values; // By rating number.

    // Null for a rating without a name. A dimension with two values is a switch, which any rating above 0 sets.
    const wchar_t* ValueOf(long lRating) const
    {
        // Only the upper end is cut, so -1 still finds no name. Violence with rating 3 becomes 1
        // and gives V, while Children with 3 has three values, is not cut and gives null.
        if (values.size() == 2)
            lRating = std::min(lRating, 1L);
        return lRating >= 0 && lRating < std::ssize(values) ? values[lRating] : nullptr;
    }
};

// By DimensionIndex.
constexpr Dimension kDimensions[] = {
    {Id::Dimension::EntireAudience, kEntireAudience},
    {Id::Dimension::Dialogue, kDialogue},
    {Id::Dimension::Language, kLanguage},
    {Id::Dimension::Sex, kSex},
    {Id::Dimension::Violence, kViolence},
    {Id::Dimension::Children, kChildren},
    {Id::Dimension::FantasyViolence, kFantasyViolence},
    {Id::Dimension::MPAA, kMpaa},
};

// Says which number in which dimension a caption type stands for. The TVPG row has 3, which is the
// position of TVPG in kEntireAudience.
struct CaptionRating
{
    long lType;
    DimensionIndex dimension;
    long lRating;
};

constexpr CaptionRating kCaptionRatings[] = {
    {KyCaptionRating_TVY, Children, 1},        {KyCaptionRating_TVY7, Children, 2},
    {KyCaptionRating_TVG, EntireAudience, 2},  {KyCaptionRating_TVPG, EntireAudience, 3},
    {KyCaptionRating_TV14, EntireAudience, 4}, {KyCaptionRating_TVMA, EntireAudience, 5},
};

constexpr std::pair<long, DimensionIndex> kCaptionFlags[] = {
    {KyCaptionContent_FantasyViolence, FantasyViolence},
    {KyCaptionContent_Violence, Violence},
    {KyCaptionContent_Sex, Sex},
    {KyCaptionContent_Language, Language},
    {KyCaptionContent_Dialogue, Dialogue},
};
} // namespace

// The rating is stored unchecked, since Levels drops numbers without a name. A second call for the
// same dimension replaces the first.
void CTvRatings::Set(long lDimension, long lRating)
{
    if (lDimension >= 0 && lDimension < std::ssize(m_ratings))
        m_ratings[lDimension] = lRating;
}

void CTvRatings::AddCaptionAdvisory(long lType, long lFlags)
{
    // TV-Y7 is the highest rating of its dimension, so it also replaces a number that has no name.
    const auto rating = std::ranges::find(kCaptionRatings, lType, &CaptionRating::lType);
    // If the stream gave 3 (TVPG), a caption TV14 raises it to 4 and a caption TVG, being 2,
    // changes nothing. If the stream gave Children 7, TVY7 replaces it with 2, but TVY leaves the
    // 7. A type that is not in the table changes no rating here.
    if (rating != std::end(kCaptionRatings) &&
        (m_ratings[rating->dimension] < rating->lRating || lType == KyCaptionRating_TVY7))
        m_ratings[rating->dimension] = rating->lRating;

    for (const auto& [lFlag, dimension] : kCaptionFlags)
    {
        // Several flags can be set at once. Each of these dimensions is a switch, so writing 1
        // over a higher number from the stream loses nothing.
        if (lFlags & lFlag)
            m_ratings[dimension] = 1;
    }
}

std::vector<ParentalLevel> CTvRatings::Levels() const
{
    // Compares only the number of rows; that they follow DimensionIndex has to be kept by hand.
    static_assert(std::size(kDimensions) == std::tuple_size_v<decltype(m_ratings)>);
    std::vector<ParentalLevel> levels;
    for (size_t index = 0; index < m_ratings.size(); ++index)
    {
        // A dimension still at -1 yields no entry, while one rated 0 is reported with its NotSet
        // value.
        if (const wchar_t* pszValue = kDimensions[index].ValueOf(m_ratings[index]))
            levels.push_back({kDimensions[index].pszId, pszValue});
    }
    return levels;
}
