#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/json/JSONAdapter.h"

namespace lumora::test {

// A JSON file of tests/fixtures, shaped as the content service sends it.
inline nlohmann::json loadFixture(const std::string& name) {
    std::ifstream file(std::string(LUMORA_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    EXPECT_TRUE(document.is_object()) << name;
    return document;
}

// Maps `document`, failing the test (with the mapper's reason) when it yields no model.
template <class Model>
std::shared_ptr<Model> mapDocument(const nlohmann::json& document) {
    const auto result = JSONAdapter::modelOfClass<Model>(document);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error()->localizedDescription());
    return result.model();
}

template <class Model>
std::shared_ptr<Model> mapFixture(const std::string& name) {
    return mapDocument<Model>(loadFixture(name));
}

// The description of the error of a document that must yield no model.
template <class Model>
std::string mappingFailure(const nlohmann::json& document) {
    const auto result = JSONAdapter::modelOfClass<Model>(document);
    EXPECT_FALSE(result.ok());
    return result.ok() ? "" : result.error()->localizedDescription();
}

}  // namespace lumora::test
