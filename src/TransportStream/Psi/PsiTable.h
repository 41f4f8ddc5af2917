// Collects the sections of one table. Each section number is taken once, so a new version of the table is seen only
// after Reset. Its owner serialises the calls.
#pragma once

#include "TransportStream/Psi/Descriptors.h"
#include "TransportStream/Psi/PsiSection.h"

#include <map>
#include <optional>

// A 16-bit identifier that no section has given yet.
inline constexpr uint16_t kNoId = 0xFFFF;

class CPsiTable
{
public:
    virtual ~CPsiTable() = default;

    // False only for a section that fails the header and CRC test. One whose contents run short is tried again when it
    // repeats.
    bool AddSection(ByteSpan bytes);
    virtual bool IsComplete() const;
    virtual void Reset();

protected:
    // The reader stands at the table_id and ends after the CRC.
    virtual bool ParseSection(ByteReader reader, const CPsiSection& header) = 0;

private:
    // By section number: the bytes that were accepted, by which repeats are known; empty while none were.
    std::map<uint8_t, RawBytes> m_sections;
    std::optional<uint8_t> m_lastSectionNumber;
};

// A table whose contents have the form of one Section, which has  Parse(ByteReader&, const CPsiSection&)  and
// Merge(const Section&).
template <class Section>
class CPsiTableOf : public CPsiTable
{
public:
    void Reset() override
    {
        CPsiTable::Reset();
        m_contents = {};
    }

protected:
    bool ParseSection(ByteReader reader, const CPsiSection& header) override
    {
        Section section;
        section.Parse(reader, header);
        if (reader.Ok())
            m_contents.Merge(section);
        return reader.Ok();
    }

    Section m_contents;
};

template <class T>
void AppendEntries(std::vector<T>& entries, const std::vector<T>& more)
{
    entries.insert(entries.end(), more.begin(), more.end());
}
