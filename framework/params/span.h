// A read-only view of a constant array: the applets' tables are handed to the
// framework as these.
#pragma once

#include <array>
#include <cstddef>

namespace orca {

template <class T>
class Span {
 public:
  constexpr Span() = default;
  constexpr Span(const T* data, std::size_t size) : data_(data), size_(size) {}
  template <std::size_t N>
  constexpr Span(const T (&array)[N]) : data_(array), size_(N) {}
  template <std::size_t N>
  constexpr Span(const std::array<T, N>& array) : data_(array.data()), size_(N) {}
  constexpr const T* begin() const { return data_; }
  constexpr const T* end() const { return data_ + size_; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  const T* data_ = nullptr;
  std::size_t size_ = 0;
};

// Two constant tables as one: a shared group's rows and an applet's own, in order.
template <class T, std::size_t A, std::size_t B>
constexpr std::array<T, A + B> joined(const T* first, const T* second) {
  std::array<T, A + B> all{};
  for (std::size_t n = 0; n < A; ++n) all[n] = first[n];
  for (std::size_t n = 0; n < B; ++n) all[A + n] = second[n];
  return all;
}
template <class T, std::size_t A, std::size_t B>
constexpr std::array<T, A + B> joined(const std::array<T, A>& first, const T (&second)[B]) {
  return joined<T, A, B>(first.data(), second);
}
template <class T, std::size_t A, std::size_t B>
constexpr std::array<T, A + B> joined(const T (&first)[A], const std::array<T, B>& second) {
  return joined<T, A, B>(first, second.data());
}

}  // namespace orca
