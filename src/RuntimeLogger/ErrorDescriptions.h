// The component's own failure codes, and their message texts.
#pragma once

#include <windows.h>

#include <map>
#include <string>

// These codes have the failure bit set, so FAILED() holds for them. They use FACILITY_ITF
// (0x8004....), where a number has meaning only for the interface that returns it, so the same
// value from another component may be a different error.
inline constexpr HRESULT QV_E_NOT_FOUND = 0x80040001;
inline constexpr HRESULT QV_E_ALREADY_EXISTS = 0x80040002;
inline constexpr HRESULT QV_E_CANNOT_SEEK = 0x80040003;
inline constexpr HRESULT QV_E_TIMEOUT = 0x80040004;
inline constexpr HRESULT QV_E_EMPTY = 0x80040005;
inline constexpr HRESULT QV_E_OUT_OF_RANGE = 0x80040006;
inline constexpr HRESULT QV_E_CATASTROPHIC = 0x8004FFFF;

class IComErrorDescription
{
public:
    virtual ~IComErrorDescription() = default;
    // Empty for a code without a text.
    virtual std::wstring GetDescription(HRESULT hr) const = 0;
};

class CComErrorDescriptionContainer : public IComErrorDescription
{
public:
    explicit CComErrorDescriptionContainer(std::map<HRESULT, std::wstring> texts) : m_texts(std::move(texts)) {}
    std::wstring GetDescription(HRESULT hr) const override;

private:
    // Constant after construction, so several threads can look up texts at once without a lock.
    const std::map<HRESULT, std::wstring> m_texts;
};

class CDefaultComErrorDescriptionContainer : public CComErrorDescriptionContainer
{
public:
    CDefaultComErrorDescriptionContainer();
    static const IComErrorDescription& Instance();
};
