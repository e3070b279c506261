// The declarative layout of an applet's parameter information tree: a list of nodes,
// each either opening a category by its path or placing a parameter by identifier.
// Parameters go into the category opened last; the framework builds every port's tree
// from the same list and leaves out what the port does not serve.
#pragma once

namespace orca::metadata {

struct TreeNode {
  // Path of the category to open, names joined with '/': "Trigger/Trigger Input".
  // Missing categories along the path are created; an existing one is reopened.
  const char* category = nullptr;
  int id = 0;  // identifier of the parameter placed here (when category is null)
};

constexpr TreeNode category(const char* path) { return {path, 0}; }
constexpr TreeNode parameter(int id) { return {nullptr, id}; }

}  // namespace orca::metadata
