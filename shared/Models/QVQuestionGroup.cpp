/*
 * Maps a help group's title and its list of questions to the JSON keys of the same names.
 */
#include "shared/Models/QVQuestionGroup.h"

const JSONMapping<QVQuestionGroup>& QVQuestionGroup::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVQuestionGroup> mapping{
        {"title", &QVQuestionGroup::title, "title"},
        {"questions", &QVQuestionGroup::questions, "questions"},
    };
    return mapping;
}
