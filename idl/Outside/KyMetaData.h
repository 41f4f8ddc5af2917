// The metadata library, KyMetaData.dll. Its interfaces are plain C++ classes, not COM ones. They are spelled so that
// every compiler lays them out alike: a deleting destructor is the one slot Destroy, and a structure is returned
// through a pointer that the caller passes first.
#pragma once

#include <objidl.h>

// The argument of Destroy that also frees the object.
inline constexpr unsigned kDestroyAndFree = 1;

class IKyStringContainer
{
public:
    virtual unsigned GetCount() const = 0;
    // Null past the end.
    virtual const wchar_t* GetAt(unsigned index) const = 0;
    virtual void* Destroy(unsigned flags) = 0;

protected:
    ~IKyStringContainer() = default;
};

class IKyUniqueStringContainer : public IKyStringContainer
{
public:
    virtual bool Contains(const wchar_t* text) const = 0;

protected:
    ~IKyUniqueStringContainer() = default;
};

namespace KyMetaData
{

class IStringReceiver
{
public:
    virtual HRESULT ReceiveString(const wchar_t* text) = 0;

protected:
    ~IStringReceiver() = default;
};

class IDataReceiver
{
public:
    virtual HRESULT ReceiveData(const void* pData, unsigned size) = 0;

protected:
    ~IDataReceiver() = default;
};

struct Pair
{
    long first;
    long second;
};

enum KeyState : long
{
    KeyUsed = 0,
    KeyUnused = 1,
    KeyNotEditable = 2,
};

// Named, typed values. A getter gives zero or nothing for a name that is absent or of another type.
class IPropertyContainer
{
public:
    virtual HRESULT AddRef() = 0;
    virtual HRESULT Release() = 0;
    virtual bool HasProperty(const wchar_t* name) = 0;

    virtual HRESULT GetString(const wchar_t* name, IStringReceiver* pReceiver) = 0;
    virtual HRESULT GetBytes(const wchar_t* name, IDataReceiver* pReceiver) = 0;
    virtual long GetLong(const wchar_t* name) = 0;
    virtual Pair* GetPair(Pair* pResult, const wchar_t* name) = 0;
    virtual bool GetBool(const wchar_t* name) = 0;
    virtual double GetDouble(const wchar_t* name) = 0;
    virtual FILETIME* GetFileTime(FILETIME* pResult, const wchar_t* name) = 0;
    virtual LONGLONG GetInt64(const wchar_t* name) = 0;

    virtual bool SetString(const wchar_t* name, const wchar_t* text) = 0;
    virtual bool SetBytes(const wchar_t* name, const void* pData, unsigned size) = 0;
    virtual bool SetLong(const wchar_t* name, long value) = 0;
    virtual bool SetPair(const wchar_t* name, const Pair* pValue) = 0;
    virtual bool SetBool(const wchar_t* name, bool value) = 0;
    virtual bool SetDouble(const wchar_t* name, double value) = 0;
    virtual bool SetFileTime(const wchar_t* name, const FILETIME* pValue) = 0;
    virtual bool SetInt64(const wchar_t* name, const LONGLONG* pValue) = 0;

    virtual HRESULT Remove(const wchar_t* name) = 0;
    virtual HRESULT Clear() = 0;

    // Indexes follow the order of the names.
    virtual long GetPropertyCount() = 0;
    virtual HRESULT GetNameAt(long index, IStringReceiver* pReceiver) = 0;
    virtual HRESULT GetValueTextAt(long index, IStringReceiver* pReceiver) = 0;

    // While tracking is on, a property that is read or written is marked.
    virtual void ResetMarks() = 0;
    virtual void SetChangeTracking(long track) = 0;
    // The editable keys that are present, each with its terminator. Without any, the receiver is not called.
    virtual void GetMarkedKeys(IDataReceiver* pReceiver) = 0;
    virtual void GetUnmarkedKeys(IDataReceiver* pReceiver) = 0;
    virtual HRESULT GetKeyState(const wchar_t* name, KeyState* pState) = 0;

    virtual void* Destroy(unsigned flags) = 0;

protected:
    ~IPropertyContainer() = default;
};

// The properties of a file as a whole, and those of each of its streams.
class IMetaDataContainer
{
public:
    virtual HRESULT AddRef() = 0;
    virtual HRESULT Release() = 0;
    virtual HRESULT GetGeneralPropertyContainer(IPropertyContainer** ppProperties) = 0;
    virtual HRESULT GetStreamContainerCount(long* pCount) = 0;
    virtual HRESULT GetStreamPropertyContainer(long index, IPropertyContainer** ppProperties) = 0;
    // An index outside the list appends.
    virtual HRESULT InsertStream(long index) = 0;
    virtual HRESULT RemoveStream(long index) = 0;
    virtual HRESULT Clear() = 0;
    virtual void* Destroy(unsigned flags) = 0;

protected:
    ~IMetaDataContainer() = default;
};

class IMetaDataHandler
{
public:
    // Without a list of wanted names, all that is known is extracted.
    virtual HRESULT ExtractMetaData(IKyStringContainer* pWanted, IStream* pSource, IMetaDataContainer* pTarget) = 0;

protected:
    ~IMetaDataHandler() = default;
};

class IMimeTypeDictionary
{
public:
    // The MIME types that the contents match, best first. The caller destroys the list.
    virtual IKyStringContainer* GetMimeTypes(IStream* pSource) = 0;
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    // Whether both texts name one MIME type, be it by an alias.
    virtual bool IsSameMimeType(const wchar_t* first, const wchar_t* second) = 0;

protected:
    ~IMimeTypeDictionary() = default;
};

} // namespace KyMetaData

// The library's exports.
extern "C"
{
    KyMetaData::IMetaDataHandler* GetMetaDataHandler2();
    void ReleaseMetaDataHandler2(KyMetaData::IMetaDataHandler* pHandler);
    // Is never given back.
    KyMetaData::IMimeTypeDictionary* GetMimeTypeDictionary();
}
