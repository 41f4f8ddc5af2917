// Where a ring buffer keeps its elements.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Separates storage from the ring buffer's bookkeeping. Positions are element indexes from 0 and
// do not wrap, so the caller must split a range that runs past the end. There is no locking here;
// the caller has to provide it.
template <class Element>
class IQVFifoElementsHandler
{
public:
    virtual ~IQVFifoElementsHandler() = default;

    virtual uint64_t GetSize() const = 0;

    // Both ignore a range that is not inside the store.
    virtual void WriteElements(const Element* pSource, int64_t position, int count) = 0;
    virtual void ReadElements(Element* pTarget, int64_t position, int count) = 0;
};

template <class Element>
class CQVFifoElementsHandlerMemory : public IQVFifoElementsHandler<Element>
{
public:
    // Allocates all elements at once; the size stays fixed afterwards.
    explicit CQVFifoElementsHandlerMemory(size_t capacity) : m_elements(capacity) {}

    uint64_t GetSize() const override { return m_elements.size(); }

    void WriteElements(const Element* pSource, int64_t position, int count) override
    {
        if (Contains(position, count))
            std::copy_n(pSource, count, m_elements.data() + position);
    }

    void ReadElements(Element* pTarget, int64_t position, int count) override
    {
        if (Contains(position, count))
            std::copy_n(m_elements.data() + position, count, pTarget);
    }

private:
    bool Contains(int64_t position, int count) const
    {
        // Subtracting the position, already known not to be negative, avoids the overflow that
        // position + count could cause. With 10 elements and position 8, a count of 2 passes and 3
        // does not.
        return position >= 0 && count >= 0 && count <= std::ssize(m_elements) - position;
    }

    std::vector<Element> m_elements;
};
