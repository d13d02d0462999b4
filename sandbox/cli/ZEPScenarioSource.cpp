#include "ZEPScenarioSource.h"

#include <fstream>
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
        return Object(path);
      case '[':
        return Array(path);
      case '"':
        String();
        return true;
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
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = ScenarioError{path, {}, "cannot be read"};
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    error = ScenarioError{path, {}, "cannot be read"};
    return std::nullopt;
  }
  return Parse(path, text.str(), error);
}

std::optional<ScenarioSource> ScenarioSource::Parse(std::string const& path, std::string text, ScenarioError& error) {
  ScenarioSource source;
  source._path = path;
  try {
    source._document = nlohmann::json::parse(text);
  } catch (nlohmann::json::parse_error const& failure) {
    // The parser counts `byte` from 1 and points at the last character it
    // read, the one that broke the syntax.
    std::size_t offset = failure.byte > 0 ? failure.byte - 1 : 0;
    error = ScenarioError{path, PositionOfByte(text, offset), ParseErrorText(failure)};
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
