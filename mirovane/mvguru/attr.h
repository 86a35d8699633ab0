// Attribute holders: a setting given to a control either as its own copy (local) or as a reference to a
// value its owner keeps (extern).
#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/debug.h"
#include "pombrel/ptlog/log_levels.h"

namespace MV::detail {

// What an extern holder that refers to nothing reads: one default value per type.
template <class T> T* SharedAttrDefault() {
    static T value{};
    return &value;
}

inline void ReportEmptyAttr(const char* type) {
    plat::LogLine(kLogFailure,
                  std::string("Assertion failed in iattr: extern holder without a value (") + type + ")");
}

} // namespace MV::detail

template <class T> class IAttr {
public:
    virtual ~IAttr() = default;
    virtual std::unique_ptr<IAttr<T>> Clone() const = 0;
    // Each kind takes the other's value in its own way.
    void Assign(const IAttr<T>& other) { Set(other.Get()); }
    virtual const T* Get() const = 0;
    virtual T* Get() = 0;
    virtual void Set(const T* value) = 0;
    virtual bool IsLocal() const = 0;
};

template <class T> class TLocalAttr : public IAttr<T> {
public:
    TLocalAttr() = default;
    explicit TLocalAttr(const T& value) : m_value(value) {}
    std::unique_ptr<IAttr<T>> Clone() const override { return std::make_unique<TLocalAttr<T>>(m_value); }
    const T* Get() const override { return &m_value; }
    T* Get() override { return &m_value; }
    void Set(const T* value) override {
        if (value)
            m_value = *value;
    }
    bool IsLocal() const override { return true; }

private:
    T m_value{};
};

template <class T> class TExternAttr : public IAttr<T> {
public:
    explicit TExternAttr(T* value = nullptr) : m_value(value) {}
    std::unique_ptr<IAttr<T>> Clone() const override { return std::make_unique<TExternAttr<T>>(m_value); }
    // Without a value: an assertion, then the type's shared default (never null).
    const T* Get() const override { return Value_(); }
    T* Get() override { return Value_(); }
    // Refers to the given value (it must outlive the holder).
    void Set(const T* value) override { m_value = const_cast<T*>(value); }
    bool IsLocal() const override { return false; }

private:
    T* Value_() const {
        if (m_value)
            return m_value;
        MV::detail::ReportEmptyAttr(typeid(T).name());
        return MV::detail::SharedAttrDefault<T>();
    }

    T* m_value;
};
