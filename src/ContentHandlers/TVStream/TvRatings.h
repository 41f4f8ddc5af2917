// The rating of a programme in the dimensions of the United States (rating region 1 of ATSC A/65), put together from
// the advisory of the stream and that of the closed captions.
#pragma once

#include <array>
#include <vector>

// Identifiers of Ids/TvParentalLevels.h.
struct ParentalLevel
{
    const wchar_t* pszDimension;
    const wchar_t* pszValue;
};

class CTvRatings
{
public:
    CTvRatings() { m_ratings.fill(kNotRated); }

    // A dimension that the region does not have is ignored.
    void Set(long lDimension, long lRating);
    // A KyCaptionRatingType and KyCaptionContentFlags. Call it last: where the stream rates higher, that stands.
    void AddCaptionAdvisory(long lType, long lFlags);

    // In the order of the dimensions, without those whose rating has no name.
    std::vector<ParentalLevel> Levels() const;

private:
    static constexpr long kNotRated = -1;

    std::array<long, 8> m_ratings;
};
