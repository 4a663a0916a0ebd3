#pragma once
#include "ui/PlaceholderScreen.hpp"

namespace zorvat {

class Title : public PlaceholderScreen {
 public:
  Title() : PlaceholderScreen("Title", "TITLE") {}
};

}  // namespace zorvat
