#pragma once
// What the pages that edit an object's texts need from the window.

namespace phonix {

class TData;
class TWorkspace;

class TTextPageHost {
 public:
  virtual ~TTextPageHost() = default;
  virtual TWorkspace& Workspace() = 0;
  // A text change set the object's Modified: the status line and the state
  // icon of the selected tree entry follow.
  virtual void ObjectModified(TData* object) = 0;
};

}  // namespace phonix
