#pragma once
// A value or an error text naming what failed; used by parsing and file I/O.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
    std::string message;
};

template <class T>
class Result {
public:
    Result(T value) : m_data(std::move(value)) {}
    Result(Error error) : m_data(std::move(error)) {}
    bool Ok() const { return std::holds_alternative<T>(m_data); }
    explicit operator bool() const { return Ok(); }
    const T& Value() const& { return std::get<T>(m_data); }
    T& Value() & { return std::get<T>(m_data); }
    T&& Value() && { return std::get<T>(std::move(m_data)); }
    const T& operator*() const& { return Value(); }
    T& operator*() & { return Value(); }
    const T* operator->() const { return &Value(); }
    const std::string& ErrorText() const { return std::get<Error>(m_data).message; }
    T ValueOr(T fallback) const { return Ok() ? Value() : std::move(fallback); }

private:
    std::variant<T, Error> m_data;
};

// For operations that produce nothing but may fail.
struct Done {};
using Status = Result<Done>;
inline Status Success() { return Done{}; }

}  // namespace engine
