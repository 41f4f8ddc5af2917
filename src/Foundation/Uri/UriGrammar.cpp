/*
 * Takes a URI text apart with a Spirit X3 grammar whose rules only recognise text, while the
 * actions attached to them write what matched into one State object. ParseUri creates that object,
 * passes it to the grammar through the parser's context and moves the finished parts out of it.
 * The top rule tries the nested form, then file URLs, then the general form. A choice once taken
 * is not revisited when text is left over; the parse then fails.
 */
#include "Foundation/Uri/UriGrammar.h"

#include <boost/spirit/home/x3.hpp>

namespace
{

// Choices are ordered and repetitions never give back. An action runs when its rule matches, even if an enclosing rule
// fails later; a later match then overwrites what it stored.
namespace uri_parser
{

namespace x3 = boost::spirit::x3;
using x3::eoi;
using x3::eps;
using x3::raw;
using x3::standard_wide::char_;
using x3::standard_wide::lit;

struct State
{
    UriParts parts;
    // Counts the brackets opened inside a nested URI and not yet closed. The outermost pair is not
    // counted.
    size_t openBrackets = 0;
};

template <class Context>
State& StateOf(const Context& context)
{
    // The type is its own key: ParseUri puts the object into the context under State, so both
    // places must name the same type.
    return x3::get<State>(context);
}

template <class Context>
std::wstring TextOf(const Context& context)
{
    return {x3::_attr(context).begin(), x3::_attr(context).end()};
}

// A parser that only recognises: the actions, not Spirit's attributes, carry the results.
template <class Parser>
constexpr auto Rule(const Parser& parser)
{
    return x3::omit[parser];
}

template <class Parser>
constexpr auto Stored(std::wstring UriParts::*field, const Parser& parser)
{
    return Rule(raw[parser][([field](const auto& context) { StateOf(context).parts.*field = TextOf(context); })]);
}

// Appends where Stored overwrites, so a segment must not match inside a rule that can still fail,
// or it would stay in the list.
template <class Parser>
constexpr auto Segment(const Parser& parser)
{
    return Rule(raw[parser][([](const auto& context) { StateOf(context).parts.segments.push_back(TextOf(context)); })]);
}

template <class Parser>
constexpr auto HostOfKind(QVFURI_HOSTNAME_TYPE kind, const Parser& parser)
{
    return Rule(parser)[([kind](const auto& context) { StateOf(context).parts.hostKind = kind; })];
}

const auto setPort = [](const auto& context) {
    StateOf(context).parts.port = static_cast<int32_t>(x3::_attr(context));
};
const auto setFileScheme = [](const auto& context) { StateOf(context).parts.scheme = L"file"; };
const auto startAfresh = [](const auto& context) { StateOf(context) = {}; };
const auto dropUserInfo = [](const auto& context) { StateOf(context).parts.userInfo.clear(); };
const auto addRootSegment = [](const auto& context) { StateOf(context).parts.segments.emplace_back(L"/"); };
const auto openBracket = [](const auto& context) { ++StateOf(context).openBrackets; };
const auto allClosed = [](const auto& context) { x3::_pass(context) = StateOf(context).openBrackets == 0; };
// Fails on a bracket that closes nothing opened inside. The loop in inner then stops in front of
// it and leaves it to nested_uri as the outer one.
const auto closeBracket = [](const auto& context) {
    size_t& open = StateOf(context).openBrackets;
    x3::_pass(context) = open > 0;
    open -= open > 0;
};

const auto alpha = Rule(char_(L'a', L'z') | char_(L'A', L'Z'));
const auto digit = Rule(char_(L'0', L'9'));
const auto alphanum = alpha | digit;
const auto hexdig = Rule(char_(L"0-9A-Fa-f"));
const auto mark = Rule(char_(L"$_.+") | lit(L'-'));
const auto extra = Rule(char_(L"!*'(), "));
const auto unwise = Rule(char_(L"{}|\\^~[]`"));
const auto reserved = Rule(char_(L";/?:@&="));
const auto escaped = lit(L'%') >> hexdig >> hexdig;
const auto high = Rule(char_(L'\x80', L'\xFF'));
const auto uchar = alphanum | mark | extra | unwise | escaped | high;
const auto uric = uchar | reserved;

const auto fragment = Stored(&UriParts::fragment, lit(L'#') >> *uric);
const auto query = Stored(&UriParts::query, lit(L'?') >> *uric);
const auto pchars = +(uchar | Rule(char_(L";:@&=")));
// For "/a//b.txt" the list becomes "/", "a/", "/" and "b.txt"; the first entry comes from
// abs_path.
const auto segments = *Segment(-pchars >> lit(L'/')) >> -Segment(pchars);
const auto abs_path = Stored(&UriParts::path, Segment(lit(L'/')) >> segments);
const auto path_query = Stored(&UriParts::pathAndQuery, (abs_path >> -query) | query);
const auto reference = (path_query >> -fragment) | fragment;

const auto label_rest = *(*lit(L'-') >> alphanum);
const auto domainlabel = alphanum >> label_rest;
const auto toplabel = alpha >> label_rest;
const auto octet = digit >> -digit >> -digit;
const auto ipv4_address = HostOfKind(QVFURI_HOSTNAME_IPV4, octet >> x3::repeat(3)[lit(L'.') >> octet]);
const auto ipv6_reference =
    HostOfKind(QVFURI_HOSTNAME_IPV6, lit(L'[') >> +(lit(L':') | lit(L'.') | hexdig) >> lit(L']'));
const auto hostname = HostOfKind(QVFURI_HOSTNAME_DNS, (+(domainlabel >> lit(L'.')) >> toplabel) | domainlabel);
const auto reg_name = HostOfKind(QVFURI_HOSTNAME_BASIC, +uchar);
const auto host = Stored(&UriParts::host, ipv4_address | ipv6_reference | hostname | reg_name);
const auto server = host >> -(lit(L':') >> Rule(x3::uint32[setPort]));

const auto user = +(uchar | Rule(char_(L";?&=")));
const auto userinfo_at = Stored(&UriParts::userInfo, user >> -(lit(L':') >> user)) >> lit(L'@');
const auto hier_part = (userinfo_at | eps[dropUserInfo]) >> ((server >> -reference) | reference);

// Needs at least two characters, so the drive letter of "C:/x" is not taken for a scheme.
const auto scheme_name = alpha >> +(alphanum | Rule(char_(L"+.")) | lit(L'-'));
const auto scheme = Stored(&UriParts::scheme, scheme_name);

// Nesting is counted instead of recursed into, so that no text can exhaust the stack.
const auto plain = Rule(~char_(L"[]"));
const auto inner = *(scheme_name >> lit(L":["))[openBracket] >> +plain >> *(lit(L']') >> eps[closeBracket] >> *plain) >>
                   eps[allClosed];

const auto nested_uri = HostOfKind(QVFURI_HOSTNAME_NESTED, scheme >> lit(L":[") >> Stored(&UriParts::host, inner) >>
                                                               lit(L']') >> (reference | eoi[addRootSegment]));
const auto file_uri = (lit(L"file://") >> -server >> -abs_path)[setFileScheme];
const auto generic_uri = scheme >> lit(L':') >> -lit(L"//") >> hier_part;
// The nested form goes first, because generic_uri would read the brackets of "zip:[ab]/x" as an
// IPv6 host. A failed nested try has often stored a scheme already, so the state is emptied before
// the next one.
const auto uri = nested_uri | (eps[startAfresh] >> (file_uri | generic_uri));

} // namespace uri_parser

} // namespace

std::optional<UriParts> ParseUri(std::wstring_view text)
{
    using namespace uri_parser;

    State state;
    auto position = text.begin();
    if (!x3::parse(position, text.end(), x3::with<State>(state)[uri]) || position != text.end())
        return std::nullopt;
    return std::move(state.parts);
}
