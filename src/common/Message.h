#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarzel {

// A text for the user, said in the chosen language: the key of the language file's "Messages"
// section, the English text that stands when the file lacks the key, and the values of its
// placeholders %1 … %9 (the names, paths and numbers, never translated). A control is named by
// its caption: %{key:English} stands for the caption of the main window's caption key `key` in
// the language in use, "English" being the program's own English caption.
struct Message {
  std::string key;
  std::string english;
  std::vector<std::string> args;

  // The English text with its captions and placeholders filled: what tests and logs read.
  std::string Text() const;
};

// The English text of a message that may be absent ("" when it is), for tests and logs.
inline std::string TextOf(const std::optional<Message>& message) {
  return message ? message->Text() : std::string();
}

// `pattern` with %1 … %9 replaced by args[0] … args[8] and "%%" by "%". A placeholder without
// its value stays as written, so a translation that names one too many loses nothing.
std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& args);

// `pattern` with every caption reference %{key:English} replaced by captionOf(key), or by its
// English part when that gives nothing (or captionOf is empty). A reference without its closing
// brace stays as written.
std::string FillCaptions(std::string_view pattern,
                         const std::function<std::optional<std::string>(std::string_view)>& captionOf);

// The outcome of an operation the user is told about: a value, or a message that says what went
// wrong and what to do.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_value(std::move(value)) {}        // NOLINT: implicit on purpose
  Result(Message error) : m_error(std::move(error)) {}  // NOLINT: implicit on purpose

  bool ok() const { return !m_error.has_value(); }
  const T& value() const& { return *m_value; }
  T& value() & { return *m_value; }
  T&& value() && { return std::move(*m_value); }
  // Only when !ok().
  const Message& error() const { return *m_error; }

 private:
  std::optional<T> m_value;
  std::optional<Message> m_error;
};

// An operation with nothing to give back but success or a message.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Message error) : m_error(std::move(error)) {}  // NOLINT: implicit on purpose

  bool ok() const { return !m_error.has_value(); }
  const Message& error() const { return *m_error; }

 private:
  std::optional<Message> m_error;
};

using Status = Result<void>;

// The English text of an outcome's message ("" on success), for tests and logs.
template <typename T>
std::string TextOf(const Result<T>& result) {
  return result.ok() ? std::string() : result.error().Text();
}

}  // namespace quarzel
