/*
 * Checks PLAdServiceResponse::read, which turns the ad service's JSON text into either a
 * PLAdServiceResponse or an NSError. One well-formed answer, kAnswer, is read field by field. Each
 * refusal case replaces one piece of that text so that exactly one rule breaks. Each resulting
 * error must carry AVErrorFileFormatNotRecognized and a description naming the JSON path at fault.
 */
#include "platform/playerlibrary/PLAdServiceResponse.h"

#include <string>

#include <gmock/gmock.h>

#include "platform/media/AVError.h"

namespace {

// The numbers agree with each other: the first break's 16 s is its ads' 10 + 6, and the second
// break's streamOffset of 56 is its timeOffset of 40 plus the 16 s of the break before it.
const char* const kAnswer = R"({
  "session": "v:d", "contentDuration": 100,
  "cuePoints": [{"time": 0, "type": "ad"}, {"time": 40, "type": "ad"}],
  "adBreaks": [
    {"timeOffset": 0, "streamOffset": 0, "duration": 16,
     "ads": [{"adId": "a1", "title": "Tea", "duration": 10, "clickThroughUrl": "https://a.test"},
             {"adId": "a2", "title": "Bread", "duration": 6}]},
    {"timeOffset": 40, "streamOffset": 56, "duration": 8,
     "ads": [{"adId": "b1", "title": "Bank", "duration": 8}]}]})";

TEST(PLAdServiceResponseTest, ReadsTheBreaksAndCuePoints) {
    const auto read = PLAdServiceResponse::read(kAnswer);
    ASSERT_TRUE(std::holds_alternative<PLAdServiceResponse>(read));
    const auto& answer = std::get<PLAdServiceResponse>(read);
    EXPECT_EQ(answer.contentDuration, 100);
    EXPECT_EQ(answer.cuePoints, (std::vector<double>{0, 40}));
    ASSERT_EQ(answer.breaks.size(), 2u);
    EXPECT_EQ(answer.breaks[1].streamOffset, 56);
    EXPECT_EQ(answer.breaks[0].ads[0].clickThroughURL, "https://a.test");
    // An ad with no clickThroughUrl reads as an empty string rather than failing.
    EXPECT_EQ(answer.breaks[0].ads[1].clickThroughURL, "");
}

TEST(PLAdServiceResponseTest, AnAnswerThatDoesNotAddUpIsRefusedNamingWhere) {
    // with swaps the first occurrence of from in kAnswer, and the EXPECT_NE reports any pattern
    // that kAnswer no longer contains.
    const auto with = [](const std::string& from, const std::string& to) {
        std::string text = kAnswer;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each body is paired with text its error must contain. A duration of 15 no longer equals 10 +
    // 6, and a streamOffset of 40 leaves out the 16 s pre-roll before it. The second-to-last case
    // empties the second break's ads and leaves the old list under an extra key x, so only the
    // emptiness is wrong.
    const struct {
        std::string body;
        const char* says;
    } cases[] = {
        {"", "not JSON"},
        {"[]", "$ must be an object"},
        {with("\"contentDuration\": 100", "\"contentDuration\": -1"), "$.contentDuration"},
        {with("\"contentDuration\": 100", "\"contentDuration\": \"100\""), "$.contentDuration"},
        {with("{\"time\": 40", "{\"time\": 400"), "$.cuePoints[1].time"},
        {with("\"duration\": 16", "\"duration\": 15"), "$.adBreaks[0].duration is not the sum"},
        {with("\"streamOffset\": 56", "\"streamOffset\": 40"), "$.adBreaks[1].streamOffset"},
        {with("\"timeOffset\": 40", "\"timeOffset\": 0"), "$.adBreaks[1] is not after"},
        {with("\"adId\": \"b1\"", "\"adId\": \"\""), "$.adBreaks[1].ads[0].adId"},
        {with("\"duration\": 8,\n     \"ads\"", "\"duration\": 0, \"ads\": [], \"x\""),
         "$.adBreaks[1].ads is empty"},
        {with("\"title\": \"Tea\"", "\"title\": 5"), "$.adBreaks[0].ads[0].title"},
    };
    for (const auto& test : cases) {
        const auto read = PLAdServiceResponse::read(test.body);
        const auto* error = std::get_if<NSError>(&read);
        ASSERT_NE(error, nullptr) << test.body;
        EXPECT_EQ(error->code, AVErrorFileFormatNotRecognized);
        EXPECT_THAT(error->localizedDescription(), testing::HasSubstr(test.says)) << test.body;
    }
}

TEST(PLAdServiceResponseTest, TooManyBreaksAreRefused) {
    std::string breaks;
    // index runs from 0 through kMaximumBreaks inclusive, giving one empty object more than the
    // limit. The count must be refused ahead of the empty breaks' missing fields, since the
    // message has to name the limit of 200.
    for (std::size_t index = 0; index <= PLAdServiceResponse::kMaximumBreaks; ++index) {
        breaks += (index ? "," : "") + std::string("{}");
    }
    const auto read = PLAdServiceResponse::read(
        R"({"contentDuration": 10, "cuePoints": [], "adBreaks": [)" + breaks + "]}");
    ASSERT_TRUE(std::holds_alternative<NSError>(read));
    EXPECT_THAT(std::get<NSError>(read).localizedDescription(), testing::HasSubstr("at most 200"));
}

}  // namespace
