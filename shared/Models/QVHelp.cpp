/*
 * Maps the help texts' question groups to the JSON key "content".
 */
#include "shared/Models/QVHelp.h"

const JSONMapping<QVHelp>& QVHelp::JSONKeyPathsByPropertyKey() {
    static const JSONMapping<QVHelp> mapping{
        {"content", &QVHelp::content, "content"},
    };
    return mapping;
}
