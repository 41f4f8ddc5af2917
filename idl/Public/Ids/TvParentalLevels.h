// The dimensions and values that IQVPCTvParentalLevelValues reports: those of the ATSC rating region table for the
// United States.
#pragma once

namespace QVPC::TvParentalLevel
{
namespace Dimension
{
// These constants name the dimensions themselves; the sibling namespaces below hold the values
// that each can take. Dimension::Dialogue is thus a string, while TvParentalLevel::Dialogue is a
// namespace, and using-directives for both scopes make the bare name ambiguous.
inline constexpr wchar_t EntireAudience[] =
    L"QVPC.Tv.ParentalLevel.Dimension.EntireAudience..{F6D02596-E50A-47da-9132-1E00927D544C}";
inline constexpr wchar_t Dialogue[] =
    L"QVPC.Tv.ParentalLevel.Dimension.Dialogue..{9CDF1687-6576-4c96-BFF5-D5E6D2E4D8F1}";
inline constexpr wchar_t Language[] =
    L"QVPC.Tv.ParentalLevel.Dimension.Language..{065E1C47-5A40-4719-9112-D5D4A241252C}";
inline constexpr wchar_t Sex[] = L"QVPC.Tv.ParentalLevel.Dimension.Sex..{4DB2D6E7-BBA7-4cdb-AD1A-7993B6457814}";
inline constexpr wchar_t Violence[] =
    L"QVPC.Tv.ParentalLevel.Dimension.Violence..{CE961298-1C61-4163-ABBC-5F9161F3FF8F}";
inline constexpr wchar_t Children[] =
    L"QVPC.Tv.ParentalLevel.Dimension.Children..{F8E31A9B-B9E2-498a-90E3-F7B191427D18}";
// A dimension apart from Violence, with values of its own, so code that looks only at Violence
// misses it.
inline constexpr wchar_t FantasyViolence[] =
    L"QVPC.Tv.ParentalLevel.Dimension.FantasyViolence..{DCF5C3CF-9559-4c06-A6F5-551B6152AEFF}";
// The film ratings form one dimension beside the television ones, and their values are listed in
// the MPAA namespace.
inline constexpr wchar_t MPAA[] = L"QVPC.Tv.ParentalLevel.Dimension.MPAA..{3A8D523A-0813-4f45-A454-5A8A4B911FEF}";
} // namespace Dimension

namespace EntireAudience
{
// NotSet and None are different values with different GUIDs, so a test for one misses the other.
inline constexpr wchar_t NotSet[] =
    L"QVPC.Tv.ParentalLevel.EntireAudience.NotSet..{EC3FB5FB-32A6-45cd-9A16-5D3739D92DC3}";
inline constexpr wchar_t None[] = L"QVPC.Tv.ParentalLevel.EntireAudience.None..{800DD2BA-2BD1-472a-B334-5244A89BEDB8}";
// An identifier cannot hold a hyphen, so the names from here on drop the one that the text keeps:
// TVG stands for "TV-G".
inline constexpr wchar_t TVG[] = L"QVPC.Tv.ParentalLevel.EntireAudience.TV-G..{ADC7939D-2BB6-4569-8D1C-7B74189E16A4}";
inline constexpr wchar_t TVPG[] = L"QVPC.Tv.ParentalLevel.EntireAudience.TV-PG..{4BE60CA8-CBBC-4aa9-8CD6-997188ED53FE}";
inline constexpr wchar_t TV14[] = L"QVPC.Tv.ParentalLevel.EntireAudience.TV-14..{581659E2-FA25-4a35-B0FC-E5B9C91ACA1E}";
// The texts carry no order of severity. Sorted as strings, TV-14 comes before TV-G and TV-MA
// before TV-PG, so a comparison against a limit needs a ranking of its own.
inline constexpr wchar_t TVMA[] = L"QVPC.Tv.ParentalLevel.EntireAudience.TV-MA..{BA8F693E-CFD1-4d3b-A97A-A717B794CBEF}";
} // namespace EntireAudience

namespace Dialogue
{
// Dialogue, Language, Sex, Violence and FantasyViolence each have NotSet and one other value, so
// they work as flags. EntireAudience, Children and MPAA have several levels.
inline constexpr wchar_t NotSet[] = L"QVPC.Tv.ParentalLevel.Dialogue.NotSet..{05DC0F3A-4040-49d9-9CB1-9F3DE918BF0E}";
inline constexpr wchar_t D[] = L"QVPC.Tv.ParentalLevel.Dialogue.D..{CB9B1E62-330C-4135-B511-6F3FE0BFBAE7}";
} // namespace Dialogue

namespace Language
{
// NotSet is defined anew in each dimension, with the dimension in its name and its own GUID. The
// NotSet of Language therefore does not equal that of Dialogue, and a check has to use the one
// from the dimension at hand.
inline constexpr wchar_t NotSet[] = L"QVPC.Tv.ParentalLevel.Language.NotSet..{79C297F3-C467-4b5e-8F5B-3382EF694FE3}";
inline constexpr wchar_t L[] = L"QVPC.Tv.ParentalLevel.Language.L..{0BF78944-5327-4571-B175-C7B9615759F5}";
} // namespace Language

namespace Sex
{
inline constexpr wchar_t NotSet[] = L"QVPC.Tv.ParentalLevel.Sex.NotSet..{EC22D30E-351A-47f6-AE35-2488479BC462}";
inline constexpr wchar_t S[] = L"QVPC.Tv.ParentalLevel.Sex.S..{4798680E-9AF5-4f75-BA37-84BFB153D1BF}";
} // namespace Sex

namespace Violence
{
inline constexpr wchar_t NotSet[] = L"QVPC.Tv.ParentalLevel.Violence.NotSet..{E9D01BB6-8FD8-4237-A903-7214AB6CA276}";
inline constexpr wchar_t V[] = L"QVPC.Tv.ParentalLevel.Violence.V..{C83F9AA3-D60D-432d-BAB1-A1ED5E7835F5}";
} // namespace Violence

namespace Children
{
// Unlike EntireAudience, this dimension has no None beside NotSet.
inline constexpr wchar_t NotSet[] = L"QVPC.Tv.ParentalLevel.Children.NotSet..{6FB12F7F-7BF1-480b-9B0C-95CAB8DD9188}";
inline constexpr wchar_t TVY[] = L"QVPC.Tv.ParentalLevel.Children.TV-Y..{A4F851D5-AE1C-4523-9742-AC094D871085}";
// The name of TVY is the beginning of this one. A prefix match for TV-Y has to include the two
// dots that end the name, or it also accepts TV-Y7.
inline constexpr wchar_t TVY7[] = L"QVPC.Tv.ParentalLevel.Children.TV-Y7..{9D5DB7FD-353E-447f-BCFB-42B85C3E82D5}";
} // namespace Children

namespace FantasyViolence
{
// Not interchangeable with Violence::NotSet, although both dimensions concern violence.
inline constexpr wchar_t NotSet[] =
    L"QVPC.Tv.ParentalLevel.FantasyViolence.NotSet..{837404C6-59CD-4342-9E6C-3DF069E52DFC}";
inline constexpr wchar_t FV[] = L"QVPC.Tv.ParentalLevel.FantasyViolence.FV..{0DBDE606-92DB-42ef-94B8-E44D9FBC3CAD}";
} // namespace FantasyViolence

namespace MPAA
{
// N/A follows as a value of its own, so NotSet does not cover it.
inline constexpr wchar_t NotSet[] = L"QVPC.Tv.ParentalLevel.MPAA.NotSet..{984AA9A9-BCBD-4632-AF25-8FF4C7A06FFB}";
inline constexpr wchar_t NA[] = L"QVPC.Tv.ParentalLevel.MPAA.N/A..{F56869F0-ACD4-4a1c-BE9B-654BB0988EA5}";
inline constexpr wchar_t G[] = L"QVPC.Tv.ParentalLevel.MPAA.G..{71B670E3-8878-4d60-BCE2-ADB8F42FDB88}";
inline constexpr wchar_t PG[] = L"QVPC.Tv.ParentalLevel.MPAA.PG..{476F7EAD-F1FB-474f-9495-46FEE371D705}";
// The text up to "MPAA.PG" is shared with the plain PG value; only what comes after it, a hyphen
// or two dots, tells them apart.
inline constexpr wchar_t PG13[] = L"QVPC.Tv.ParentalLevel.MPAA.PG-13..{057F1018-6079-4e1e-8C2F-05935EB18F49}";
inline constexpr wchar_t R[] = L"QVPC.Tv.ParentalLevel.MPAA.R..{681B94C5-8DC2-4042-8C70-8E6A74C8EEC7}";
inline constexpr wchar_t NC17[] = L"QVPC.Tv.ParentalLevel.MPAA.NC-17..{FCA5E890-F111-4ca4-9199-7D999FFFB5E6}";
inline constexpr wchar_t X[] = L"QVPC.Tv.ParentalLevel.MPAA.X..{AB5FA922-A5AF-4cbf-BB65-2A97E3A60780}";
inline constexpr wchar_t NR[] = L"QVPC.Tv.ParentalLevel.MPAA.NR..{EF1D447D-01D1-4d4b-B2FD-2BBD8BDABE8A}";
} // namespace MPAA
} // namespace QVPC::TvParentalLevel
