/*
 * Maps one help question and its HTML answer to the JSON keys of the same names.
 */
#include "shared/Models/QVQuestion.h"

const JSONMapping<QVQuestion>& QVQuestion::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVQuestion> mapping{
        {"question", &QVQuestion::question, "question"},
        {"answer", &QVQuestion::answer, "answer"},
    };
    return mapping;
}
