// A batch that writes thousands of records through a session (an import) holds the session's
// lists: its flushes still make the changes durable, but each list they name is re-read once,
// when the last hold ends, instead of after every record. The school list is re-read at once as
// always. Without it such a batch takes time in proportion to the square of its size.
#pragma once

#include "core/store/session.h"

namespace tavrel::store {

class ListHold {
 public:
  explicit ListHold(Session& session);
  ~ListHold();
  ListHold(const ListHold&) = delete;
  ListHold& operator=(const ListHold&) = delete;

 private:
  Session& session_;
};

}  // namespace tavrel::store
