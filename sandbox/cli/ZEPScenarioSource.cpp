#include "ZEPScenarioSource.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ZEPCli {

namespace {

// A member name as one step of a node's path: "~" and "/" escaped as in a
// JSON pointer, so that no name can pass for two steps.
std::string PathStep(std::string const& key) {
  std::string step;
  for (char c : key) {
    if (c == '~') {
      step += "~0";
    } else if (c == '/') {
      step += "~1";
    } else {
      step += c;
    }
  }
  return step;
}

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

// Walks text that the JSON parser has accepted and notes where each value
// and member name starts, by the same paths as Node. Being valid JSON, the
// text needs no error handling beyond a member named twice.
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
    return Value("");
  }

 private:
  SourcePosition Here() const { return SourcePosition{_line, static_cast<int>(_at - _lineStart) + 1}; }
  char Peek() const { return _at < _text.size() ? _text[_at] : '\0'; }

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

  bool Value(std::string const& path) {
    _source._values[path] = Here();
    switch (Peek()) {
      case '{':
      case '[': {
        if (_depth == ScenarioSource::kMaxNesting) {
          *_error =
              _source.ErrorAt(Here(), "objects and lists are nested deeper than the " +
                                          std::to_string(ScenarioSource::kMaxNesting) + " levels a scenario may have");
          return false;
        }
        ++_depth;
        bool read = Peek() == '{' ? Object(path) : Array(path);
        --_depth;
        return read;
      }
      case '"':
        return Text();
      default:
        while (_at < _text.size() && std::string(",]} \t\r\n").find(_text[_at]) == std::string::npos) ++_at;
        return true;
    }
  }

  bool Object(std::string const& path) {
    ++_at;
    SkipBlanks();
    if (Peek() == '}') {
      ++_at;
      return true;
    }
    while (true) {
      SourcePosition keyAt = Here();
      std::string key = String();
      if (!NoNul(key, keyAt)) return false;
      std::string memberPath = path + "/" + PathStep(key);
      if (_source._keys.count(memberPath) != 0) {
        *_error = _source.ErrorAt(keyAt, "the member \"" + key + "\" appears twice in one object");
        return false;
      }
      _source._keys[memberPath] = keyAt;
      SkipBlanks();
      ++_at;  // ':'
      SkipBlanks();
      if (!Value(memberPath)) return false;
      SkipBlanks();
      if (Peek() == '}') {
        ++_at;
        return true;
      }
      ++_at;  // ','
      SkipBlanks();
    }
  }

  bool Array(std::string const& path) {
    ++_at;
    SkipBlanks();
    if (Peek() == ']') {
      ++_at;
      return true;
    }
    for (std::size_t index = 0;; ++index) {
      if (!Value(path + "/" + std::to_string(index))) return false;
      SkipBlanks();
      if (Peek() == ']') {
        ++_at;
        return true;
      }
      ++_at;  // ','
      SkipBlanks();
    }
  }

  // Names and host texts end at a NUL on their way to the host, so a text
  // holding one would be taken for less than it says.
  bool NoNul(std::string const& decoded, SourcePosition at) {
    if (decoded.find('\0') == std::string::npos) return true;
    *_error = _source.ErrorAt(at, "a text may not hold a NUL character (\\u0000)");
    return false;
  }

  bool Text() {
    SourcePosition at = Here();
    return NoNul(String(), at);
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
  int _depth = 0;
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

Node Node::Member(std::string const& key) const {
  return Node{&value->at(key), path + "/" + PathStep(key)};
}

Node Node::Item(std::size_t index) const {
  return Node{&value->at(index), path + "/" + std::to_string(index)};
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
  try {
    source._document = nlohmann::json::parse(text);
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
  return source;
}

SourcePosition ScenarioSource::ValueAt(Node const& node) const {
  auto found = _values.find(node.path);
  return found != _values.end() ? found->second : SourcePosition{};
}

SourcePosition ScenarioSource::KeyAt(Node const& node) const {
  auto found = _keys.find(node.path);
  return found != _keys.end() ? found->second : ValueAt(node);
}

ScenarioError ScenarioSource::ErrorAt(SourcePosition at, std::string message) const {
  return ScenarioError{_path, at, std::move(message)};
}

}  // namespace ZEPCli
