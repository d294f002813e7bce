/*
 * Tests JSONAdapter, which maps JSON text or trees onto JSONModel subclasses. Each subclass
 * declares a static JSONMapping from property to key path, with an optional transformer. The map<>
 * helper runs every text through both the owned-data and the viewed-data entry points and checks
 * that they agree. Through it, each test covers initial values, nulls, errors of the wrong kind
 * with their key paths, value tables, boolean reading, malformed documents, and the lifetime of
 * models that share one document's memory across threads.
 */
#include "platform/json/JSONAdapter.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/foundation/TextsAfterAJsonValue.h"

namespace {

// Clip's value table maps only the strings "feature" and "short"; every other value reads as
// KindUnknown.
enum Kind : unsigned { KindUnknown = 0, KindFeature = 1, KindShort = 2 };

class Poster : public JSONModel {
  public:
    std::optional<NSURL> url;
    std::optional<double> width;

    static const JSONMapping<Poster>& JSONKeyPathsByPropertyKey() {
        static const JSONMapping<Poster> mapping{
            {"url", &Poster::url, "url"},
            {"width", &Poster::width, "width"},
        };
        return mapping;
    }
};

// title starts as "untitled", so a missing key keeps it while an explicit null clears it; isFree
// is read from the key "free", not from its own name.
class Clip : public JSONModel {
  public:
    std::optional<std::string> title = "untitled";
    std::optional<double> seconds;
    bool isFree = false;
    Kind kind = KindUnknown;

    static const JSONMapping<Clip>& JSONKeyPathsByPropertyKey() {
        static const JSONMapping<Clip> mapping{
            {"title", &Clip::title, "title"},
            {"seconds", &Clip::seconds, "seconds"},
            {"isFree", &Clip::isFree, "free"},
            {"kind", &Clip::kind, "kind",
             JSONTransformers::valueMappingTransformer<Kind>(
                 {{"feature", KindFeature}, {"short", KindShort}}, KindUnknown)},
        };
        return mapping;
    }
};

class Reel : public JSONModel {
  public:
    std::optional<std::string> name;
    std::shared_ptr<Poster> poster;
    std::vector<std::shared_ptr<Clip>> clips;
    std::vector<std::string> tags;
    nlohmann::json extras;
    std::optional<NSURL> link;

    static const JSONMapping<Reel>& JSONKeyPathsByPropertyKey() {
        // The poster's key path has a dot, so the adapter reaches it by descending into the
        // "media" object.
        static const JSONMapping<Reel> mapping{
            {"name", &Reel::name, "name"},       {"poster", &Reel::poster, "media.poster"},
            {"clips", &Reel::clips, "clips"},    {"tags", &Reel::tags, "tags"},
            {"extras", &Reel::extras, "extras"}, {"link", &Reel::link, "link"},
        };
        return mapping;
    }
};

class Library : public JSONModel {
  public:
    std::vector<std::shared_ptr<Reel>> reels;

    static const JSONMapping<Library>& JSONKeyPathsByPropertyKey() {
        // Library nests Reels, which nest Clips, giving arrays inside arrays for key paths such as
        // reels[1].clips[3].seconds.
        static const JSONMapping<Library> mapping{{"reels", &Library::reels, "reels"}};
        return mapping;
    }
};

// Fails every value with an error record of its own.
class Strict : public JSONModel {
  public:
    std::optional<std::string> code;

    static const JSONMapping<Strict>& JSONKeyPathsByPropertyKey() {
        static const JSONMapping<Strict> mapping{
            {"code", &Strict::code, "code",
             [](const JSONValue&, std::optional<std::string>&, JSONMappingFailure& failure) {
                 failure.fail("refused", NSError::errorWithDomain("StrictDomain", 42));
                 return false;
             }},
        };
        return mapping;
    }
};

// Maps text handed over to the adapter; mapping a view of the same text must answer alike.
template <class Model>
JSONResult<Model> map(const std::string& text) {
    // The owned-data result is the one returned; the viewed result only has to match it in ok()
    // and in its error's description.
    auto handedOver = JSONAdapter::modelOfClassFromOwnedData<Model>(text);
    const auto viewed = JSONAdapter::modelOfClassFromData<Model>(text);
    EXPECT_EQ(handedOver.ok(), viewed.ok()) << text;
    if (handedOver.error() && viewed.error()) {
        EXPECT_EQ(handedOver.error()->localizedDescription(),
                  viewed.error()->localizedDescription());
    }
    return handedOver;
}

TEST(JSONAdapterTest, MapsEveryKindOfPropertyAndIgnoresUnmappedKeys) {
    // The second clip has no title and keeps "untitled", reads "free": 0 as false, and reads
    // "trailer" as KindUnknown because it is not in the table; the poster URL keeps its percent
    // escapes as written.
    const auto result = map<Reel>(R"({
        "name": "Autumn", "unmapped": {"deep": [1, 2]},
        "media": {"poster": {"url": "https://img.test/p.jpg?w=%5Bwidth%5D", "width": 320}},
        "clips": [{"title": "One", "seconds": 12.5, "free": true, "kind": "short"},
                  {"seconds": 3, "free": 0, "kind": "trailer"}],
        "tags": ["a", "b"], "extras": {"slotname": "x", "n": 1},
        "link": "https://www.test/reels/autumn"})");
    ASSERT_TRUE(result.ok()) << result.error()->localizedDescription();
    const Reel& reel = *result.model();
    EXPECT_EQ(reel.name, "Autumn");
    ASSERT_TRUE(reel.poster);
    EXPECT_EQ(reel.poster->url->absoluteString(), "https://img.test/p.jpg?w=%5Bwidth%5D");
    EXPECT_EQ(reel.poster->width, 320);
    ASSERT_EQ(reel.clips.size(), 2u);
    EXPECT_EQ(reel.clips[0]->title, "One");
    EXPECT_EQ(reel.clips[0]->seconds, 12.5);
    EXPECT_TRUE(reel.clips[0]->isFree);
    EXPECT_EQ(reel.clips[0]->kind, KindShort);
    EXPECT_EQ(reel.clips[1]->title, "untitled");
    EXPECT_FALSE(reel.clips[1]->isFree);
    EXPECT_EQ(reel.clips[1]->kind, KindUnknown);
    EXPECT_EQ(reel.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(reel.extras, nlohmann::json({{"slotname", "x"}, {"n", 1}}));
    EXPECT_EQ(reel.link->absoluteString(), "https://www.test/reels/autumn");
}

// The models of a document share its arena; any one of them kept alone keeps the memory it lies
// in, whichever thread lets it go last.
TEST(JSONAdapterTest, AModelKeptAfterTheRestOfItsDocumentStaysWhole) {
    auto result = map<Library>(R"({"reels": [
        {"name": "Autumn", "media": {"poster": {"url": "https://img.test/autumn.jpg"}},
         "clips": [{"title": "One of the autumn reel's clips"}]},
        {"name": "Winter", "clips": [{"title": "One of the winter reel's clips", "seconds": 4}]}]})");
    ASSERT_TRUE(result.ok());
    auto clip = result.model()->reels[1]->clips[0];
    auto poster = result.model()->reels[0]->poster;
    {
        const Reel copy = *result.model()->reels[0];
        // Replacing the result drops the library and the other reels, leaving only the copy, the
        // clip and the poster as holders of the document's memory.
        result = JSONResult<Library>(std::shared_ptr<Library>());
        EXPECT_EQ(copy.name, "Autumn");
        EXPECT_EQ(copy.clips[0]->title, "One of the autumn reel's clips");
    }
    EXPECT_EQ(clip->title, "One of the winter reel's clips");
    EXPECT_EQ(clip->seconds, 4);
    clip.reset();
    // The poster is the last holder and is released on another thread, so the memory is freed away
    // from the thread that parsed it.
    std::thread([last = std::move(poster)]() mutable {
        EXPECT_EQ(last->url->absoluteString(), "https://img.test/autumn.jpg");
        last.reset();
    }).join();
}

TEST(JSONAdapterTest, MissingKeysLeaveInitialValuesAndNullsEmptyThem) {
    const auto missing = map<Clip>("{}");
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing.model()->title, "untitled");

    // A null empties an optional, resets a bool to false, and sends kind through the table to
    // KindUnknown.
    const auto nulls = map<Clip>(R"({"title": null, "seconds": null, "free": null, "kind": null})");
    ASSERT_TRUE(nulls.ok());
    EXPECT_EQ(nulls.model()->title, std::nullopt);
    EXPECT_EQ(nulls.model()->seconds, std::nullopt);
    EXPECT_FALSE(nulls.model()->isFree);
    EXPECT_EQ(nulls.model()->kind, KindUnknown);

    const auto reel =
        map<Reel>(R"({"media": null, "clips": null, "tags": null, "extras": null, "link": null})");
    ASSERT_TRUE(reel.ok());
    EXPECT_EQ(reel.model()->poster, nullptr);
    EXPECT_TRUE(reel.model()->clips.empty());
    EXPECT_TRUE(reel.model()->tags.empty());
    EXPECT_TRUE(reel.model()->extras.is_null());
    EXPECT_EQ(reel.model()->link, std::nullopt);
}

TEST(JSONAdapterTest, ValueMappingReadsAnythingOutsideTheTableAsTheDefault) {
    const struct {
        const char* kind;
        Kind expected;
    } cases[] = {
        {R"("feature")", KindFeature}, {R"("short")", KindShort}, {R"("Feature")", KindUnknown},
        {R"("")", KindUnknown},        {"2", KindUnknown},        {"null", KindUnknown},
    };
    for (const auto& c : cases) {
        const auto result = map<Clip>(std::string(R"({"kind": )") + c.kind + "}");
        ASSERT_TRUE(result.ok()) << c.kind;
        EXPECT_EQ(result.model()->kind, c.expected) << c.kind;
    }
}

TEST(JSONAdapterTest, DefaultBooleanReadingTakesNumbersAndBooleansOnly) {
    const struct {
        const char* value;
        std::optional<bool> expected;  // no value: the document fails
    } cases[] = {
        {"true", true},       {"false", false},     {"1", true},     {"0", false},
        {"0.5", true},        {"-2", true},         {"null", false}, {R"("true")", std::nullopt},
        {"[]", std::nullopt}, {"{}", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = map<Clip>(std::string(R"({"free": )") + c.value + "}");
        if (c.expected) {
            ASSERT_TRUE(result.ok()) << c.value;
            EXPECT_EQ(result.model()->isFree, *c.expected) << c.value;
        } else {
            EXPECT_FALSE(result.ok()) << c.value;
        }
    }
}

TEST(JSONAdapterTest, AValueOfTheWrongKindFailsTheWholeDocumentAndSaysWhere) {
    const struct {
        const char* document;
        const char* description;
    } cases[] = {
        {R"({"name": 7})", "name: Expected a string, got number"},
        {R"({"clips": [{"seconds": "12"}]})", "clips[0].seconds: Expected a number, got string"},
        {R"({"clips": [{}, {}, {"title": ["x"]}]})",
         "clips[2].title: Expected a string, got array"},
        {R"({"clips": {"title": "x"}})", "clips: Expected an array of objects, got object"},
        {R"({"clips": [{}, null]})", "clips[1]: Expected an object, got null"},
        {R"({"clips": [3]})", "clips[0]: Expected an object, got number"},
        {R"({"tags": ["a", 2]})", "tags[1]: Expected a string, got number"},
        {R"({"tags": "a"})", "tags: Expected an array of strings, got string"},
        {R"({"extras": ["x"]})", "extras: Expected an object, got array"},
        {R"({"media": {"poster": "p.jpg"}})", "media.poster: Expected an object, got string"},
        {R"({"media": 5})", "media: Expected an object, got number"},
        {R"({"media": {"poster": {"url": "not a url"}}})",
         "media.poster.url: Input value is not a valid URL: 'not a url'"},
        {R"({"link": ""})", "link: Input value is not a valid URL: ''"},
        {R"({"link": 1})", "link: Expected a URL string, got number"},
    };
    for (const auto& c : cases) {
        const auto result = map<Reel>(c.document);
        ASSERT_FALSE(result.ok()) << c.document;
        EXPECT_EQ(result.model(), nullptr);
        const NSError& error = *result.error();
        EXPECT_EQ(error.domain, JSONAdapterErrorDomain);
        EXPECT_EQ(error.code, JSONAdapterErrorInvalidValue);
        EXPECT_EQ(error.localizedDescription(), c.description) << c.document;
    }
}

TEST(JSONAdapterTest, TheErrorNamesTheKeyPathAcrossNestedArrays) {
    const auto result =
        map<Library>(R"({"reels": [{}, {"clips": [{}, {}, {}, {"seconds": true}]}]})");
    ASSERT_FALSE(result.ok());
    // The key path is also kept on its own under JSONAdapterKeyPathErrorKey, across two levels of
    // arrays.
    EXPECT_EQ(result.error()->userInfo[JSONAdapterKeyPathErrorKey], "reels[1].clips[3].seconds");
    EXPECT_EQ(result.error()->localizedDescription(),
              "reels[1].clips[3].seconds: Expected a number, got boolean");
}

TEST(JSONAdapterTest, KeyPathsThroughMissingOrNullObjectsLeaveThePropertyAlone) {
    // An absent "media", a null one, or one without "poster" all leave poster null and raise no
    // error.
    for (const char* document : {R"({})", R"({"media": null})", R"({"media": {}})"}) {
        const auto result = map<Reel>(document);
        ASSERT_TRUE(result.ok()) << document;
        EXPECT_EQ(result.model()->poster, nullptr);
    }
}

TEST(JSONAdapterTest, ATransformersOwnErrorIsKeptAsTheUnderlyingError) {
    const auto result = map<Strict>(R"({"code": "x"})");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error()->localizedDescription(), "code: refused");
    // The transformer's own error is kept under JSONAdapterUnderlyingErrorKey, as its domain, code
    // and userInfo; with no "code" key the transformer never runs.
    EXPECT_EQ(result.error()->userInfo[JSONAdapterUnderlyingErrorKey],
              nlohmann::json({{"domain", "StrictDomain"}, {"code", 42}, {"userInfo", nullptr}}));
    EXPECT_TRUE(map<Strict>("{}").ok());
}

TEST(JSONAdapterTest, DocumentsThatAreNotJSONObjectsYieldNoModel) {
    const struct {
        const char* text;
        // Text that fails to parse, including "{} {}" with a second value, gets InvalidJSON; JSON
        // that parses but is not an object gets InvalidJSONObject.
        long code;
    } cases[] = {
        {"", JSONAdapterErrorInvalidJSON},
        {R"({"name": "x")", JSONAdapterErrorInvalidJSON},
        {R"({"name": "\xff"})", JSONAdapterErrorInvalidJSON},
        {"{} {}", JSONAdapterErrorInvalidJSON},
        {"[]", JSONAdapterErrorInvalidJSONObject},
        {"null", JSONAdapterErrorInvalidJSONObject},
        {R"("text")", JSONAdapterErrorInvalidJSONObject},
    };
    for (const auto& c : cases) {
        const auto result = map<Reel>(c.text);
        ASSERT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error()->domain, JSONAdapterErrorDomain);
        EXPECT_EQ(result.error()->code, c.code) << c.text;
    }
}

// The bulk parser refuses these; the fallback must too.
TEST(JSONAdapterTest, TextWithBytesAfterTheObjectYieldsNoModel) {
    for (const auto& text : lumora::test::kTextsWithBytesAfterTheValue) {
        const auto result = map<Reel>(text);
        ASSERT_FALSE(result.ok()) << testing::PrintToString(text);
        EXPECT_EQ(result.error()->code, JSONAdapterErrorInvalidJSON);
    }
    for (const auto& text : lumora::test::kValuesThenANul) {
        // These checks go below the adapter, to the document and the tree parser, for values
        // followed by a NUL byte.
        EXPECT_FALSE(JSONDocument(text).isValid()) << testing::PrintToString(text);
        EXPECT_TRUE(JSONAdapter::JSONObjectWithData(text).is_discarded());
    }
}

TEST(JSONAdapterTest, ARepeatedKeyReadsItsLastValue) {
    // A repeated key takes its last value, at the top level and inside nested objects alike.
    const auto result = map<Reel>(R"({"name": "first", "media": {"poster": {"width": 1}},
        "name": "last", "media": {"poster": {"width": 2, "width": 3}}})");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.model()->name, "last");
    ASSERT_TRUE(result.model()->poster);
    EXPECT_EQ(result.model()->poster->width, 3);
}

// What the bulk parser refuses is read all the same when it is JSON text.
TEST(JSONAdapterTest, JSONTextBeyondTheBulkParsersReachStillMaps) {
    const struct {
        std::string text;
        double seconds;
    } cases[] = {
        {"\xEF\xBB\xBF{\"seconds\": 2}", 2},
        {R"({"seconds": 18446744073709551616})", 18446744073709551616.0},
        {R"({"seconds": -9223372036854775809})", -9223372036854775809.0},
        {R"({"seconds": 1, "ignored": 100000000000000000000000})", 1},
    };
    for (const auto& c : cases) {
        const auto result = map<Clip>(c.text);
        ASSERT_TRUE(result.ok()) << c.text;
        EXPECT_EQ(result.model()->seconds, c.seconds) << c.text;
    }
}

TEST(JSONAdapterTest, DictionariesKeepEveryValueAsWrittenFromTextOrTree) {
    const std::string extras =
        R"({"i": 1, "n": -3, "u": 18446744073709551615, "f": 1.5, "s": "x", "b": false,)"
        R"( "z": null, "a": [1, {"k": []}], "e": {}})";
    const std::string text = R"({"extras": )" + extras + "}";
    const auto fromText = map<Reel>(text);
    const auto fromTree = JSONAdapter::modelOfClass<Reel>(nlohmann::json::parse(text));
    for (const auto* result : {&fromText, &fromTree}) {
        ASSERT_TRUE(result->ok());
        // Comparing dumps checks that signed, unsigned, floating, empty and nested values keep
        // their kinds, whether the extras come from text or from an already parsed tree.
        EXPECT_EQ(result->model()->extras.dump(), nlohmann::json::parse(extras).dump());
    }
}

// Builds depth nested objects; for depth 3 the loop adds two {"k": openers, then {} and two
// closers, giving {"k":{"k":{}}}.
std::string nestedObject(int depth) {
    std::string text;
    for (int level = 0; level < depth - 1; ++level) {
        text += R"({"k":)";
    }
    text += "{}";
    text.append(depth - 1, '}');
    return text;
}

TEST(JSONAdapterTest, DictionariesNestedTooDeeplyAreRefusedButIgnoredKeysMayNestAnyDepth) {
    const int limit = JSONTransformers::kMaximumDictionaryDepth;
    // nestedObject(limit + 1) is accepted directly under "extras", but one more level under "k" is
    // refused, and the error points at "extras".
    EXPECT_TRUE(map<Reel>(R"({"extras": )" + nestedObject(limit + 1) + "}").ok());
    const auto tooDeep = map<Reel>(R"({"extras": {"k": )" + nestedObject(limit + 1) + "}}");
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_EQ(tooDeep.error()->userInfo[JSONAdapterKeyPathErrorKey], "extras");
    // An unmapped key is never copied, so its depth never counts against the limit.
    EXPECT_TRUE(map<Reel>(R"({"ignored": )" + nestedObject(100000) + "}").ok());
}

TEST(JSONAdapterTest, AModelClassChosenAtRunTimeMapsToThatClass) {
    // The runtime class answers a base-type model, and dynamic_pointer_cast recovers the Clip; a
    // wrong-kind value still fails.
    const JSONAdapter::ModelClass modelClass = JSONAdapter::modelClass<Clip>();
    const auto result = modelClass(nlohmann::json{{"title", "t"}});
    ASSERT_TRUE(result.ok());
    const auto clip = std::dynamic_pointer_cast<Clip>(result.model());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->title, "t");
    EXPECT_FALSE(modelClass(nlohmann::json{{"title", 1}}).ok());
}

TEST(JSONAdapterTest, AMappingAnswersItsKeyPathsByProperty) {
    EXPECT_EQ(Reel::JSONKeyPathsByPropertyKey().keyPathsByPropertyKey(),
              (std::map<std::string, std::string>{{"name", "name"},
                                                  {"poster", "media.poster"},
                                                  {"clips", "clips"},
                                                  {"tags", "tags"},
                                                  {"extras", "extras"},
                                                  {"link", "link"}}));
    // The base JSONModel's mapping has no entries.
    EXPECT_TRUE(JSONModel::JSONKeyPathsByPropertyKey().keyPathsByPropertyKey().empty());
}

}  // namespace
