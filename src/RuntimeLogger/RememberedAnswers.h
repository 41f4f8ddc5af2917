// The answers that the logging host gave to questions which are asked only once a process.
#pragma once

#include "RuntimeLogger/CallSite.h"

#include <map>
#include <mutex>
#include <optional>

namespace QVRuntimeLogger
{

// Maps a question and the place that asks it to its answer. The lock covers one call only, so two
// threads can both miss in Find; the later Store then wins.
class CRememberedAnswers
{
public:
    struct Key
    {
        Severity severity;
        std::wstring category;
        std::wstring file;
        long line;
        std::wstring function;
        std::wstring question;
        std::wstring answers;

        // Gives std::map its order, comparing the fields as declared, severity first. A difference
        // in one field makes another question.
        auto operator<=>(const Key&) const = default;
    };

    std::optional<long> Find(const Key& key) const
    {
        const std::scoped_lock lock(m_lock);
        const auto found = m_answers.find(key);
        return found == m_answers.end() ? std::nullopt : std::optional(found->second);
    }

    void Store(const Key& key, long answer)
    {
        const std::scoped_lock lock(m_lock);
        m_answers[key] = answer;
    }

private:
    mutable std::mutex m_lock;
    std::map<Key, long> m_answers;
};

} // namespace QVRuntimeLogger
