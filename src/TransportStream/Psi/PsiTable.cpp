/*
 * Accepts checked sections by number, passes new ones to ParseSection and tells when the table is
 * whole.
 */
#include "TransportStream/Psi/PsiTable.h"

bool CPsiTable::AddSection(ByteSpan bytes)
{
    CPsiSection header;
    if (!header.Parse(bytes))
        return false;

    // This creates the entry even if parsing fails; it then stays empty, which keeps IsComplete
    // false and lets a repeat be parsed.
    RawBytes& accepted = m_sections[header.sectionNumber];
    if (std::ranges::equal(accepted, header.data))
        return true;

    m_lastSectionNumber = header.lastSectionNumber;
    if (accepted.empty() && ParseSection(ByteReader(header.data), header))
        accepted.assign(header.data.begin(), header.data.end());
    return true;
}

bool CPsiTable::IsComplete() const
{
    // Keys are distinct, so the count and the highest key together prove that there is no gap: for
    // a last number of 2, three keys up to 2 must be 0, 1 and 2.
    return m_lastSectionNumber && m_sections.size() == *m_lastSectionNumber + 1u &&
           m_sections.rbegin()->first == *m_lastSectionNumber &&
           std::ranges::none_of(m_sections, [](const auto& section) { return section.second.empty(); });
}

void CPsiTable::Reset()
{
    m_sections.clear();
    m_lastSectionNumber.reset();
}
