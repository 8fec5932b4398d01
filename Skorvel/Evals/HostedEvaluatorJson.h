#pragma once
// JSON forms of the hosted evaluator records, one object per record. Keys are the field names in
// field order; an absent optional is left out (read back from a missing key or null); an
// enumeration is its text value, and a text that names no case fails the record; dates are UTC
// internet date-times with whole seconds (a fraction of a second is not kept); the scope of a
// definition is a nested object; JSON held as text stays a string. Every other field is required
// with its JSON type; unknown keys are ignored. A fraction that is not finite cannot be written.
#include <expected>
#include <string>
#include <string_view>

#include "Skorvel/ControlPlane/StrictJson.h"
#include "Skorvel/Evals/HostedEvaluatorRecords.h"

namespace skorvel::evaluatorjson {

using controlplane::JsonElement;
using controlplane::JsonShapeError;
using controlplane::Read;

// The record's JSON text, or the key whose value JSON cannot hold.
using Encoded = std::expected<std::string, JsonShapeError>;

Encoded encode(const EvaluatorTargetingScope& value);
Encoded encode(const EvaluatorDefinition& value);
Encoded encode(const EvaluatorRun& value);
Encoded encode(const EvaluatorJob& value);
Encoded encode(const EvaluatorDriftRecord& value);
Encoded encode(const EvaluatorWorkspacePolicy& value);

// One record from an object already parsed.
Read<EvaluatorTargetingScope> readScope(JsonElement object);
Read<EvaluatorDefinition> readDefinition(JsonElement object);
Read<EvaluatorRun> readRun(JsonElement object);
Read<EvaluatorJob> readJob(JsonElement object);
Read<EvaluatorDriftRecord> readDriftRecord(JsonElement object);
Read<EvaluatorWorkspacePolicy> readPolicy(JsonElement object);

// One record from a JSON text whose root is its object.
Read<EvaluatorTargetingScope> decodeScope(std::string_view json);
Read<EvaluatorDefinition> decodeDefinition(std::string_view json);
Read<EvaluatorRun> decodeRun(std::string_view json);
Read<EvaluatorJob> decodeJob(std::string_view json);
Read<EvaluatorDriftRecord> decodeDriftRecord(std::string_view json);
Read<EvaluatorWorkspacePolicy> decodePolicy(std::string_view json);

}  // namespace skorvel::evaluatorjson
