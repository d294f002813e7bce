#pragma once

#include <memory>

#include "platform/ui/UIViewController.h"

// Makes `child` a child of `parent` whose view fills the parent's view and follows its size.
void QVEmbedFillingChild(UIViewController& parent, const std::shared_ptr<UIViewController>& child);
