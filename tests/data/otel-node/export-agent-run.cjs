// Sends one GenAI agent run in today's semantic conventions through the OpenTelemetry SDK for
// Node.js and its OTLP exporter, as an instrumented agent would: an `invoke_agent` root with the
// system instructions, two chat spans carrying `gen_ai.input.messages` / `gen_ai.output.messages`
// and `gen_ai.system_instructions`, a tool span, and a failed tool span with an `exception` event.
// A second trace holds one chat span of a client that names its provider "ollama" and sends no
// `host.name`. Prints "sent"; a failed export is logged on standard error.
//
// Setup (once, in any folder):
//   npm install @opentelemetry/api @opentelemetry/sdk-trace-node @opentelemetry/sdk-trace-base \
//     @opentelemetry/resources @opentelemetry/exporter-trace-otlp-proto @opentelemetry/exporter-trace-otlp-http
// Usage: NODE_PATH=<that folder>/node_modules node export-agent-run.cjs <base url> [proto|json]
'use strict';
const { context, diag, DiagLogLevel, trace, SpanKind, SpanStatusCode } = require('@opentelemetry/api');
const { NodeTracerProvider } = require('@opentelemetry/sdk-trace-node');
const { SimpleSpanProcessor } = require('@opentelemetry/sdk-trace-base');
const { resourceFromAttributes } = require('@opentelemetry/resources');

const [base, kind = 'proto'] = process.argv.slice(2);
if (!base) {
  console.error('usage: node export-agent-run.cjs <base url> [proto|json]');
  process.exit(2);
}
const { OTLPTraceExporter } = kind === 'proto'
  ? require('@opentelemetry/exporter-trace-otlp-proto')
  : require('@opentelemetry/exporter-trace-otlp-http');

const system = 'You are a travel assistant. Answer briefly.';
const question = 'What is the weather in Paris, and should I pack an umbrella?';
const answer = 'It is 14 °C and raining in Paris: pack an umbrella.';
const call = { type: 'tool_call', id: 'call_1', name: 'get_weather', arguments: { city: 'Paris' } };
const weather = { city: 'Paris', celsius: 14, sky: 'rain' };

// The SDK reports a failed export through its diagnostic log only.
diag.setLogger({ error: console.error, warn: console.error, info() {}, debug() {}, verbose() {} }, DiagLogLevel.WARN);

function provider(resource) {
  const exporter = new OTLPTraceExporter({ url: `${base}/v1/traces`, timeoutMillis: 10000 });
  return new NodeTracerProvider({
    resource: resourceFromAttributes(resource),
    spanProcessors: [new SimpleSpanProcessor(exporter)],
  });
}

function child(tracer, parent, name, attributes, spanKind = SpanKind.CLIENT) {
  return tracer.startSpan(name, { kind: spanKind, attributes }, trace.setSpan(context.active(), parent));
}

function agentRun(tracer) {
  const root = tracer.startSpan('invoke_agent travel-agent', {
    kind: SpanKind.INTERNAL,
    attributes: {
      'gen_ai.operation.name': 'invoke_agent',
      'gen_ai.provider.name': 'openai',
      'gen_ai.agent.name': 'travel-agent',
      'gen_ai.agent.id': 'agent_travel_1',
      'gen_ai.request.model': 'gpt-4o-mini',
      'gen_ai.system_instructions': JSON.stringify([{ type: 'text', content: system }]),
    },
  });
  const chat = (input, output, finish, usage) => {
    const span = child(tracer, root, 'chat gpt-4o-mini', {
      'gen_ai.operation.name': 'chat',
      'gen_ai.provider.name': 'openai',
      'gen_ai.request.model': 'gpt-4o-mini',
      'gen_ai.request.temperature': 0.2,
      'gen_ai.request.max_tokens': 256,
      'gen_ai.response.id': `chatcmpl-run-${finish}`,
      'gen_ai.response.model': 'gpt-4o-mini-2024-07-18',
      'gen_ai.response.finish_reasons': [finish],
      'gen_ai.usage.input_tokens': usage[0],
      'gen_ai.usage.output_tokens': usage[1],
      'gen_ai.system_instructions': JSON.stringify([{ type: 'text', content: system }]),
      'gen_ai.input.messages': JSON.stringify(input),
      'gen_ai.output.messages': JSON.stringify(output),
      'server.address': 'api.openai.com',
      'server.port': 443,
    });
    span.end();
  };
  const user = { role: 'user', parts: [{ type: 'text', content: question }] };
  const asked = { role: 'assistant', parts: [call], finish_reason: 'tool_calls' };
  chat([user], [asked], 'tool_calls', [58, 17]);

  const tool = child(tracer, root, 'execute_tool get_weather', {
    'gen_ai.operation.name': 'execute_tool',
    'gen_ai.tool.name': 'get_weather',
    'gen_ai.tool.call.id': 'call_1',
    'gen_ai.tool.type': 'function',
    'gen_ai.tool.call.arguments': JSON.stringify(call.arguments),
    'gen_ai.tool.call.result': JSON.stringify(weather),
  }, SpanKind.INTERNAL);
  tool.end();

  const failed = child(tracer, root, 'execute_tool get_forecast', {
    'gen_ai.operation.name': 'execute_tool',
    'gen_ai.tool.name': 'get_forecast',
    'gen_ai.tool.call.id': 'call_2',
    'gen_ai.tool.type': 'function',
  }, SpanKind.INTERNAL);
  const error = new Error('forecast service timed out after 5000 ms');
  error.name = 'TimeoutError';
  failed.recordException(error);
  failed.setStatus({ code: SpanStatusCode.ERROR, message: error.message });
  failed.end();

  const toolMessage = { role: 'tool', parts: [{ type: 'tool_call_response', id: 'call_1', response: weather }] };
  const final = { role: 'assistant', parts: [{ type: 'text', content: answer }], finish_reason: 'stop' };
  chat([user, asked, toolMessage], [final], 'stop', [112, 21]);
  root.end();
}

function ollamaCall(tracer) {
  const span = tracer.startSpan('chat llama3.2', {
    kind: SpanKind.CLIENT,
    attributes: {
      'gen_ai.operation.name': 'chat',
      'gen_ai.provider.name': 'ollama',
      'gen_ai.request.model': 'llama3.2',
      'gen_ai.usage.input_tokens': 12,
      'gen_ai.usage.output_tokens': 9,
      'gen_ai.input.messages': JSON.stringify([{ role: 'user', parts: [{ type: 'text', content: 'Say hi.' }] }]),
      'gen_ai.output.messages': JSON.stringify([
        { role: 'assistant', parts: [{ type: 'text', content: 'Hi!' }], finish_reason: 'stop' },
      ]),
    },
  });
  span.end();
}

async function main() {
  const agent = provider({ 'service.name': 'travel-agent', 'host.name': 'build-box' });
  agentRun(agent.getTracer('travel-agent'));
  await agent.forceFlush();
  await agent.shutdown();
  const local = provider({ 'service.name': 'ollama-client' });
  ollamaCall(local.getTracer('ollama-client'));
  await local.forceFlush();
  await local.shutdown();
  console.log('sent');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
