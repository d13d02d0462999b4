#ifndef ZEPScenarioSource_h
#define ZEPScenarioSource_h

// A scenario file as read: its JSON document and where each of its values
// and member names stands in the text, so that every complaint about the
// scenario names file, line and column.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace ZEPCli {

// 1-based; line 0 when the place is not known.
struct SourcePosition {
  int line = 0;
  int column = 0;
};

// What is wrong with a scenario: "file:line:column: message".
struct ScenarioError {
  std::string file;
  SourcePosition at;
  std::string message;

  std::string Describe() const;
};

// One value of the document. Its address is the key that positions are
// looked up by: the document is not changed after reading, and its objects
// and lists keep their elements in place.
struct Node {
  nlohmann::json const* value;

  nlohmann::json const& operator*() const { return *value; }
  nlohmann::json const* operator->() const { return value; }
  Node Member(std::string const& key) const { return Node{&value->at(key)}; }
  Node Item(std::size_t index) const { return Node{&value->at(index)}; }
};

class ScenarioSource {
 public:
  // The largest scenario file read, and the deepest nesting of objects and
  // lists in it, both far beyond any scenario written or generated for use.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
  static constexpr int kMaxNesting = 256;

  // Reads and parses the file; nullopt with `error` filled when it is no
  // regular file, is larger than kMaxFileBytes, cannot be read, is not JSON,
  // nests deeper than kMaxNesting, holds a NUL, or names a member twice in
  // one object.
  static std::optional<ScenarioSource> Load(std::string const& path, ScenarioError& error);
  // The same from text already in memory; `path` only names it in errors.
  static std::optional<ScenarioSource> Parse(std::string const& path, std::string text, ScenarioError& error);

  std::string const& Path() const { return _path; }
  Node Root() const { return Node{_document.get()}; }

  // Where the node's value starts; for a member, ValueAt gives its value and
  // KeyAt its name.
  SourcePosition ValueAt(Node const& node) const;
  SourcePosition KeyAt(Node const& node) const;

  ScenarioError ErrorAt(SourcePosition at, std::string message) const;

 private:
  friend class PositionScanner;

  // Where a value starts, and for a member where its name does (line 0 for
  // an item or the root).
  struct Place {
    SourcePosition value;
    SourcePosition key;
  };

  std::string _path;
  // On the heap so that moving the source keeps every value's address.
  std::unique_ptr<nlohmann::json> _document = std::make_unique<nlohmann::json>();
  std::unordered_map<nlohmann::json const*, Place> _places;
};

}  // namespace ZEPCli

#endif
