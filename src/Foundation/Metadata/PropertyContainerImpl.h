// The property container that the metadata library fills. One thread at a time may use it.
#pragma once

#include "Foundation/Metadata/LibraryObject.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace KyMetaData
{

using PropertyValue =
    std::variant<std::monostate, std::wstring, long, Pair, bool, double, FILETIME, LONGLONG, std::vector<BYTE>>;

class CPropertyContainerImpl final : public CCounted<IPropertyContainer>
{
public:
    bool HasProperty(const wchar_t* name) override { return Find(name) != nullptr; }

    HRESULT GetString(const wchar_t* name, IStringReceiver* pReceiver) override;
    HRESULT GetBytes(const wchar_t* name, IDataReceiver* pReceiver) override;
    long GetLong(const wchar_t* name) override;
    Pair* GetPair(Pair* pResult, const wchar_t* name) override;
    bool GetBool(const wchar_t* name) override;
    double GetDouble(const wchar_t* name) override;
    FILETIME* GetFileTime(FILETIME* pResult, const wchar_t* name) override;
    LONGLONG GetInt64(const wchar_t* name) override;

    bool SetString(const wchar_t* name, const wchar_t* text) override;
    bool SetBytes(const wchar_t* name, const void* pData, unsigned size) override;
    bool SetLong(const wchar_t* name, long value) override;
    bool SetPair(const wchar_t* name, const Pair* pValue) override;
    bool SetBool(const wchar_t* name, bool value) override;
    bool SetDouble(const wchar_t* name, double value) override;
    bool SetFileTime(const wchar_t* name, const FILETIME* pValue) override;
    bool SetInt64(const wchar_t* name, const LONGLONG* pValue) override;

    HRESULT Remove(const wchar_t* name) override;
    HRESULT Clear() override;

    long GetPropertyCount() override { return static_cast<long>(m_properties.size()); }
    HRESULT GetNameAt(long index, IStringReceiver* pReceiver) override;
    HRESULT GetValueTextAt(long index, IStringReceiver* pReceiver) override;

    void ResetMarks() override;
    void SetChangeTracking(long track) override { m_tracking = track != 0; }
    void GetMarkedKeys(IDataReceiver* pReceiver) override { SendEditableKeys(true, pReceiver); }
    void GetUnmarkedKeys(IDataReceiver* pReceiver) override { SendEditableKeys(false, pReceiver); }
    HRESULT GetKeyState(const wchar_t* name, KeyState* pState) override;

private:
    struct Property
    {
        PropertyValue value;
        bool marked = false;
    };
    using Properties = std::map<std::wstring, Property, std::less<>>;

    Property* Find(const wchar_t* name);
    Properties::value_type* At(long index);
    template <class T>
    const T& Get(const wchar_t* name);
    template <class T, class... Arguments>
    bool Set(const wchar_t* name, Arguments... arguments);
    void SendEditableKeys(bool marked, IDataReceiver* pReceiver);

    Properties m_properties;
    bool m_tracking = false;
};

} // namespace KyMetaData
