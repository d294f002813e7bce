#include "app/Controllers/Search/QVSearchViewController.h"

QVSearchViewController::QVSearchViewController(std::optional<std::string> slug)
    : QVPlaceholderViewController("Search", slug.value_or("")), slug_(std::move(slug)) {}
