#include "ZEPScenarioSource.h"

#include "ZEPTextForms.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

namespace ZEPCli {

namespace {

SourcePosition PositionOfByte(std::string const& text, std::size_t offset) {
  SourcePosition at{1, 1};
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

// The parser's own words, without its prefix and position, which the error
// carries in its own form.
std::string ParseErrorText(nlohmann::json::parse_error const& error) {
  std::string text = error.what();
  std::size_t column = text.find("column ");
  std::size_t colon = column == std::string::npos ? text.find(": ") : text.find(": ", column);
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

// Where the first number too large for a double starts: the parser refuses
// it without a place. Strings are skipped so that their digits do not count.
std::size_t OverflowingNumberAt(std::string const& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = text.find_first_of(",]} \t\r\n", i);
      std::string number = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      if (std::isinf(std::strtod(number.c_str(), nullptr))) return i;
      i += number.size() - 1;
    }
  }
  return std::string::npos;
}

void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

// Builds the document as the parser reads it, as the parser's own builder
// does, but stops at the first object or list nested deeper than
// kMaxNesting, so that no deeper document is ever built, and at the first
// member named twice in one object, which the parser would let overwrite
// the first. The text up to where it stopped is valid JSON; the scanner
// finds the place.
class DocumentBuilder {
 public:
  using json = nlohmann::json;

  explicit DocumentBuilder(json& root) : _root(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(json::number_integer_t value) { return Put(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Put(value); }
  bool number_float(json::number_float_t value, json::string_t const&) { return Put(value); }
  bool string(json::string_t& value) { return Put(std::move(value)); }
  bool binary(json::binary_t& value) { return Put(std::move(value)); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(json::string_t& name) {
    auto [member, added] = _open.back()->get_ref<json::object_t&>().emplace(name, nullptr);
    _member = &member->second;
    return added;
  }
  // The parser's errors are thrown as its own builder throws them.
  template <class Error>
  bool parse_error(std::size_t, std::string const&, Error const& error) {
    throw error;
  }

 private:
  json* Add(json value) {
    if (_open.empty()) {
      _root = std::move(value);
      return &_root;
    }
    json& container = *_open.back();
    if (container.is_object()) {
      *_member = std::move(value);
      return _member;
    }
    container.get_ref<json::array_t&>().push_back(std::move(value));
    return &container.get_ref<json::array_t&>().back();
  }
  bool Put(json value) {
    Add(std::move(value));
    return true;
  }
  bool Open(json container) {
    if (_open.size() == static_cast<std::size_t>(ScenarioSource::kMaxNesting)) return false;
    _open.push_back(Add(std::move(container)));
    return true;
  }
  bool Close() {
    _open.pop_back();
    return true;
  }

  json& _root;
  // The objects and lists not yet closed, outermost first; an element of
  // the innermost is never moved while one of its own is open.
  std::vector<json*> _open;
  json* _member = nullptr;
};

// Walks the text beside the document it was parsed into, and notes where
// each value and member name starts under the value's address. Up to where
// the builder stopped, the text is valid JSON and the document holds each of
// its values, so the walk needs no error handling beyond the faults the
// builder stops at and a NUL in a text. The open objects and lists are kept
// on a stack of their own: no call nests as deep as the text does.
class PositionScanner {
 public:
  PositionScanner(std::string const& text, ScenarioSource& source) : _text(text), _source(source) {}

  bool Scan(ScenarioError& error) {
    if (_text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      _at = 3;
      _lineStart = 3;
    }
    _error = &error;
    SkipBlanks();
    nlohmann::json const* value = _source._document.get();
    while (true) {
      if (value != nullptr) _source._places[value].value = Here();
      char c = Peek();
      if (c == '{' || c == '[') {
        if (_open.size() == static_cast<std::size_t>(ScenarioSource::kMaxNesting)) {
          return Fail(Here(), "objects and lists are nested deeper than the " +
                                  std::to_string(ScenarioSource::kMaxNesting) + " levels a scenario may have");
        }
        ++_at;
        SkipBlanks();
        _open.push_back(Open{value, c == '{', 0});
        if (Peek() != (c == '{' ? '}' : ']')) {
          if (!Next(value)) return false;
          continue;
        }
        ++_at;
        _open.pop_back();
      } else if (c == '"') {
        SourcePosition at = Here();
        if (!NoNul(String(), at)) return false;
      } else {
        while (_at < _text.size() && std::strchr(",]} \t\r\n", _text[_at]) == nullptr) ++_at;
      }
      // The value is read: close what it ends, then go on with the next
      // member or item, if any.
      bool more = false;
      while (!more && !_open.empty()) {
        SkipBlanks();
        more = Peek() == ',';
        ++_at;
        if (!more) _open.pop_back();
      }
      if (!more) return true;
      SkipBlanks();
      if (!Next(value)) return false;
    }
  }

 private:
  // An object or list not yet closed; `container` is its value in the
  // document (null where the document has none).
  struct Open {
    nlohmann::json const* container;
    bool object;
    std::size_t items;  // a list's items read so far
  };

  SourcePosition Here() const { return SourcePosition{_line, static_cast<int>(_at - _lineStart) + 1}; }
  char Peek() const { return _at < _text.size() ? _text[_at] : '\0'; }

  bool Fail(SourcePosition at, std::string message) {
    *_error = _source.ErrorAt(at, std::move(message));
    return false;
  }

  void SkipBlanks() {
    while (_at < _text.size()) {
      char c = _text[_at];
      if (c == '\n') {
        ++_line;
        _lineStart = _at + 1;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++_at;
    }
  }

  // Steps into the next member or item of the innermost open object or
  // list; `value` becomes its value in the document.
  bool Next(nlohmann::json const*& value) {
    if (_open.back().object) return Member(value);
    value = Item(_open.back().items++);
    return true;
  }

  nlohmann::json const* Item(std::size_t index) const {
    nlohmann::json const* list = _open.back().container;
    if (list == nullptr || !list->is_array() || index >= list->size()) return nullptr;
    return &(*list)[index];
  }

  // Reads a member's name and the colon after it.
  bool Member(nlohmann::json const*& value) {
    SourcePosition keyAt = Here();
    std::string key = String();
    if (!NoNul(key, keyAt)) return false;
    value = nullptr;
    nlohmann::json const* object = _open.back().container;
    if (object != nullptr && object->is_object()) {
      auto found = object->find(key);
      if (found != object->end()) value = &*found;
    }
    if (value != nullptr) {
      SourcePosition& named = _source._places[value].key;
      if (named.line != 0) return Fail(keyAt, "the member " + QuotedText(key) + " appears twice in one object");
      named = keyAt;
    }
    SkipBlanks();
    ++_at;  // ':'
    SkipBlanks();
    return true;
  }

  // Names and host texts end at a NUL on their way to the host, so a text
  // holding one would be taken for less than it says.
  bool NoNul(std::string const& decoded, SourcePosition at) {
    if (decoded.find('\0') == std::string::npos) return true;
    return Fail(at, "a text may not hold a NUL character (\\u0000)");
  }

  // The decoded text of the string at the cursor; the cursor ends behind it.
  std::string String() {
    std::string decoded;
    ++_at;
    while (_at < _text.size() && _text[_at] != '"') {
      char c = _text[_at++];
      if (c != '\\') {
        decoded += c;
        continue;
      }
      char escape = _text[_at++];
      switch (escape) {
        case 'b':
          decoded += '\b';
          break;
        case 'f':
          decoded += '\f';
          break;
        case 'n':
          decoded += '\n';
          break;
        case 'r':
          decoded += '\r';
          break;
        case 't':
          decoded += '\t';
          break;
        case 'u': {
          unsigned long code = Hex4();
          if (code >= 0xD800 && code < 0xDC00 && _text.compare(_at, 2, "\\u") == 0) {
            _at += 2;
            code = 0x10000 + ((code - 0xD800) << 10) + (Hex4() - 0xDC00);
          }
          AppendUtf8(decoded, code);
          break;
        }
        default:
          decoded += escape;
      }
    }
    ++_at;
    return decoded;
  }

  unsigned long Hex4() {
    unsigned long code = std::stoul(_text.substr(_at, 4), nullptr, 16);
    _at += 4;
    return code;
  }

  std::string const& _text;
  ScenarioSource& _source;
  ScenarioError* _error = nullptr;
  std::vector<Open> _open;
  std::size_t _at = 0;
  int _line = 1;
  std::size_t _lineStart = 0;
};

std::string ScenarioError::Describe() const {
  std::ostringstream text;
  text << file;
  if (at.line > 0) text << ":" << at.line << ":" << at.column;
  text << ": " << message;
  return text.str();
}

std::optional<ScenarioSource> ScenarioSource::Load(std::string const& path, ScenarioError& error) {
  // What the path names is looked at before anything is read: a directory or
  // a device such as /dev/zero would otherwise be read without end.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    error = ScenarioError{path, {}, "cannot be read"};
    return std::nullopt;
  }
  if (S_ISDIR(status.st_mode)) {
    error = ScenarioError{path, {}, "is a directory"};
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    error = ScenarioError{path, {}, "is not a regular file"};
    return std::nullopt;
  }
  std::string const tooLarge = "is larger than the " + std::to_string(kMaxFileBytes >> 20) + " MiB a scenario may have";
  if (static_cast<unsigned long long>(status.st_size) > kMaxFileBytes) {
    error = ScenarioError{path, {}, tooLarge};
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = ScenarioError{path, {}, "cannot be read"};
    return std::nullopt;
  }
  // Read in pieces, as much as the file holds: the file may have grown since
  // it was looked at, and one byte past the limit is enough to refuse it.
  std::string text;
  text.reserve(static_cast<std::size_t>(status.st_size) + 1);
  char piece[1 << 16];
  while (text.size() <= kMaxFileBytes && file.read(piece, sizeof piece).gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad()) {
    error = ScenarioError{path, {}, "cannot be read"};
    return std::nullopt;
  }
  if (text.size() > kMaxFileBytes) {
    error = ScenarioError{path, {}, tooLarge};
    return std::nullopt;
  }
  return Parse(path, std::move(text), error);
}

std::optional<ScenarioSource> ScenarioSource::Parse(std::string const& path, std::string text, ScenarioError& error) {
  ScenarioSource source;
  source._path = path;
  // The parser takes a NUL byte for the end of the text and would ignore all
  // that follows it; no JSON text holds one.
  std::size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    error = ScenarioError{path, PositionOfByte(text, nul), "a NUL byte, which no scenario may hold"};
    return std::nullopt;
  }
  bool complete = false;
  try {
    DocumentBuilder builder(*source._document);
    complete = nlohmann::json::sax_parse(text, &builder);
  } catch (nlohmann::json::parse_error const& failure) {
    // The parser counts `byte` from 1 and points at the last character it
    // read, the one that broke the syntax.
    std::size_t offset = failure.byte > 0 ? failure.byte - 1 : 0;
    error = ScenarioError{path, PositionOfByte(text, offset), ParseErrorText(failure)};
    return std::nullopt;
  } catch (nlohmann::json::out_of_range const&) {
    std::size_t at = OverflowingNumberAt(text);
    error = ScenarioError{path, at == std::string::npos ? SourcePosition{} : PositionOfByte(text, at),
                          "a number beyond the range of a double"};
    return std::nullopt;
  }
  PositionScanner scanner(text, source);
  if (!scanner.Scan(error)) return std::nullopt;
  if (!complete) {
    // The builder stops only where the scanner fails; kept so that no half
    // document is ever taken for the scenario.
    error = ScenarioError{path, {}, "cannot be read"};
    return std::nullopt;
  }
  return source;
}

SourcePosition ScenarioSource::ValueAt(Node const& node) const {
  auto found = _places.find(node.value);
  return found != _places.end() ? found->second.value : SourcePosition{};
}

SourcePosition ScenarioSource::KeyAt(Node const& node) const {
  auto found = _places.find(node.value);
  if (found == _places.end()) return SourcePosition{};
  return found->second.key.line != 0 ? found->second.key : found->second.value;
}

ScenarioError ScenarioSource::ErrorAt(SourcePosition at, std::string message) const {
  return ScenarioError{_path, at, std::move(message)};
}

}  // namespace ZEPCli
