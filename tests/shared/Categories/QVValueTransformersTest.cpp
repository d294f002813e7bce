/*
 * Checks the ISO 8601 reader and the JSON value transformers built on it. It covers which texts
 * are read as an instant, which are refused with a fixed error domain, code and message, and how
 * the date and boolean transformers treat each JSON type. The fixture moves the process time zone
 * far from UTC before each test and puts back the earlier TZ, or its absence, afterwards. A
 * reading that used local time would therefore shift and fail. tzset follows every change so the C
 * library rereads TZ.
 */
#include "shared/Categories/JSONModel+QVValueTransformers.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Seconds since the Unix epoch; most expected values below are offsets from it.
constexpr double kMarchFirstTenUTC = 1456826400;  // 2016-03-01T10:00:00Z

// The readings must not depend on the device's time zone: run them far from UTC.
class QVValueTransformersTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // Remembers whether TZ was set at all, so TearDown can unset it rather than leave an empty
        // value.
        savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "Pacific/Chatham", 1);
        tzset();
    }
    void TearDown() override {
        if (savedZone_) {
            setenv("TZ", savedZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> savedZone_;
};

TEST_F(QVValueTransformersTest, ReadsTimestampsAsTheInstantTheyName) {
    const struct {
        const char* text;
        // Seconds since the epoch as a double. Offsets are subtracted to reach UTC, so 23:00 at
        // +13:00 and 04:30 at -0530 both read as kMarchFirstTenUTC. A fraction of up to seven
        // digits adds sub-seconds, for example .250 adds 0.25.
        double expected;
    } cases[] = {
        {"2016-03-01T10:00:00Z", kMarchFirstTenUTC},
        {"2016-03-01 10:00:00", kMarchFirstTenUTC},
        {"2016-03-01\t10:00:00", kMarchFirstTenUTC},
        {"2016-03-01\n10:00:00", kMarchFirstTenUTC},
        {"2016-03-01\r10:00:00", kMarchFirstTenUTC},
        {"2016-03-01\f10:00:00", kMarchFirstTenUTC},
        {"2016-03-01T10:00:00+0000", kMarchFirstTenUTC},
        {"2016-03-01T23:00:00+13:00", kMarchFirstTenUTC},
        {"2016-03-01T05:00:00-05:00", kMarchFirstTenUTC},
        {"2016-03-01T04:30:00-0530", kMarchFirstTenUTC},
        {"2016-03-01t10:00:00z", kMarchFirstTenUTC},
        {"2016-03-01T10:00:00.250Z", kMarchFirstTenUTC + 0.25},
        {"2016-03-01T23:00:00.250+13:00", kMarchFirstTenUTC + 0.25},
        {"2016-03-01T10:00:00.5Z", kMarchFirstTenUTC + 0.5},
        {"2016-03-01T10:00:00.5000", kMarchFirstTenUTC + 0.5},
        {"2016-03-01T10:00:00.1234567Z", kMarchFirstTenUTC + 0.1234567},
        {"2016-03-01T09:59:60Z", kMarchFirstTenUTC},
        {"2016-02-29T00:00:00Z", 1456704000},
        {"1970-01-01T00:00:00Z", 0},
        {"1969-12-31T23:59:59Z", -1},
        {"2100-01-01T00:00:00Z", 4102444800},
        // The end of a day is the next day's midnight, also across a month and a year.
        {"2016-02-29T24:00:00Z", kMarchFirstTenUTC - 10 * 3600},
        {"2015-12-31T24:00:00.000Z", 1451606400},
        {"2016-03-01T24:00:00+13:00", kMarchFirstTenUTC + 3600},
    };
    // Seconds of 60 roll into the next minute, so 09:59:60Z equals 10:00:00Z. 24:00 is the
    // following midnight, so 24:00 at +13:00 reads as 11:00Z, kMarchFirstTenUTC + 3600.
    for (const auto& c : cases) {
        const auto date = QVValueTransformers::dateFromISO8601Timestamp(c.text);
        ASSERT_TRUE(std::holds_alternative<NSDate>(date)) << c.text;
        // Compared within a microsecond because the result is a double.
        EXPECT_NEAR(std::get<NSDate>(date).timeIntervalSince1970(), c.expected, 1e-6) << c.text;
    }
}

TEST_F(QVValueTransformersTest, RefusesTextThatIsNotATimestamp) {
    // Refused texts include those with no time or no seconds, an empty or eight-digit fraction, a
    // one-digit offset part, and a space before the offset. Also refused are white space at either
    // end, a vertical tab or other letter as separator, and text after the zone. So are a
    // two-digit year, any out-of-range month, day, hour, minute, second or offset, and 24:00
    // followed by anything but zeros.
    const char* const cases[] = {
        "2016-03-01",
        "2016-03-01T10:00Z",
        "2016-03-01T10:00:00.Z",
        "2016-03-01T10:00:00.12345678Z",
        "2016-03-01T10:00:00+1:00",
        "2016-03-01T10:00:00+01:0",
        "2016-03-01T10:00:00 +01:00",
        " 2016-03-01T10:00:00Z",
        "2016-03-01T10:00:00Z\n",
        "2016-03-01X10:00:00Z",
        "2016-03-01\v10:00:00Z",
        "2016-03-01T10:00:00Z+01:00",
        "2016-03-01T10:00:00.5.5Z",
        "2016-03-01T10:00:00+01:00:00",
        "16-03-01T10:00:00Z",
        "2016-13-01T10:00:00Z",
        "2016-00-01T10:00:00Z",
        "2015-02-29T10:00:00Z",
        "2016-04-31T10:00:00Z",
        "2016-03-01T24:00:01Z",
        "2016-03-01T24:30:00Z",
        "2016-03-01T24:00:00.001Z",
        "2016-03-01T25:00:00Z",
        "2016-03-01T10:60:00Z",
        "2016-03-01T10:00:61Z",
        "2016-03-01T10:00:00+24:00",
        "2016-03-01T10:00:00+01:60",
        "\xd9\xa2\xd9\xa0\xd9\xa1\xd9\xa6-03-01T10:00:00Z",  // Arabic-Indic digits
        "x",
    };
    for (const char* text : cases) {
        const auto date = QVValueTransformers::dateFromISO8601Timestamp(text);
        ASSERT_TRUE(std::holds_alternative<NSError>(date)) << text;
        const NSError& error = std::get<NSError>(date);
        // Every refusal shares this domain and code 3000, and the message quotes the input
        // unchanged.
        EXPECT_EQ(error.domain, "LumoraApp.valuetransformers.RKValueTransformers.ErrorDomain");
        EXPECT_EQ(error.code, 3000);
        EXPECT_EQ(error.localizedDescription(),
                  std::string("Input value is not a valid ISO 8601 string: '") + text + "'");
    }
    // Empty text has its own message instead of quoting the input.
    const auto empty = QVValueTransformers::dateFromISO8601Timestamp("");
    ASSERT_TRUE(std::holds_alternative<NSError>(empty));
    EXPECT_EQ(std::get<NSError>(empty).localizedDescription(),
              "Cannot transform a zero length string");
}

TEST_F(QVValueTransformersTest, TheDateTransformerTakesStringsAndNullOnly) {
    const auto transformer = QVValueTransformers::iso8601TimestampToDateJSONTransformer();
    // The property starts with a date so the null case shows it is cleared, not merely left alone.
    std::optional<NSDate> date = NSDate(5);
    JSONMappingFailure failure;
    // Null is accepted and sets no date; a string is read into the property.
    EXPECT_TRUE(transformer(nlohmann::json(nullptr), date, failure));
    EXPECT_EQ(date, std::nullopt);
    EXPECT_TRUE(transformer(nlohmann::json("2016-03-01T10:00:00Z"), date, failure));
    EXPECT_EQ(date, NSDate(kMarchFirstTenUTC));

    // A number, even a valid epoch value, a boolean, an array, an object or an unreadable string
    // is refused. The failure then carries the reader's error, and its reason equals that error's
    // description.
    for (const nlohmann::json& value :
         {nlohmann::json(1456826400), nlohmann::json(true), nlohmann::json::array(),
          nlohmann::json::object(), nlohmann::json("bad")}) {
        JSONMappingFailure refused;
        EXPECT_FALSE(transformer(value, date, refused)) << value;
        ASSERT_TRUE(refused.underlyingError()) << value;
        EXPECT_EQ(refused.underlyingError()->domain, QVValueTransformersErrorDomain);
        EXPECT_EQ(refused.underlyingError()->code, 3000);
        EXPECT_EQ(refused.reason(), refused.underlyingError()->localizedDescription());
    }
}

TEST_F(QVValueTransformersTest, TheBooleanTransformerReadsNumbersBooleansAndStrings) {
    const struct {
        nlohmann::json value;
        // Strings follow this rule in the cases: after leading white space, the text is true if it
        // starts with y, Y, t or T, or with an optional sign, any zeros and then a digit from 1 to
        // 9. Anything else, empty included, is false. Nonzero numbers are true, and null is false.
        std::optional<bool> expected;  // no value: the transformer fails
    } cases[] = {
        {"true", true},
        {"TRUE", true},
        {"1", true},
        {"yes", true},
        {"Y", true},
        {"t", true},
        {"  \n yes", true},
        {"+1", true},
        {"-5", true},
        {"0001", true},
        {"9 lives", true},
        {"false", false},
        {"0", false},
        {"no", false},
        {"", false},
        {"   ", false},
        {"000", false},
        {"-0", false},
        {"nope", false},
        {"--1", false},
        {1, true},
        {0, false},
        {2.5, true},
        {true, true},
        {false, false},
        {nullptr, false},
        {nlohmann::json::array(), std::nullopt},
        {nlohmann::json::object(), std::nullopt},
    };
    const auto transformer = QVValueTransformers::booleanJSONTransformer();
    for (const auto& c : cases) {
        // The property starts at the opposite of the expected value, so a pass proves the
        // transformer wrote it. For failing cases it starts as true.
        bool property = !c.expected.value_or(false);
        JSONMappingFailure failure;
        const bool read = transformer(c.value, property, failure);
        EXPECT_EQ(read, c.expected.has_value()) << c.value;
        if (c.expected) {
            EXPECT_EQ(property, *c.expected) << c.value;
        } else {
            // A refused array or object carries no underlying error, unlike the date transformer's
            // refusals.
            EXPECT_FALSE(failure.underlyingError()) << c.value;
        }
    }
}

}  // namespace
