// Captures the span that @opentelemetry/instrumentation-openai records for one chat completion made
// with the `openai` package against a fake OpenAI server on 127.0.0.1, and writes the OTLP/JSON
// export request that the SDK's OTLP/HTTP exporter sends for it.
//
// The instrumentation emits the messages as log records tied to the span. A log processor here
// adds each one to its span as a span event of the same name (body fields as attributes, objects
// as JSON text): the span-event form in which the GenAI message events travel with the span.
//
// Setup (once, in any folder):
//   npm install openai @opentelemetry/instrumentation-openai @opentelemetry/instrumentation \
//     @opentelemetry/sdk-trace-node @opentelemetry/sdk-trace-base @opentelemetry/sdk-logs \
//     @opentelemetry/api @opentelemetry/api-logs @opentelemetry/exporter-trace-otlp-http \
//     @opentelemetry/resources
// Usage: NODE_PATH=<that folder>/node_modules node capture-openai-span.cjs <output.json>
'use strict';
const http = require('node:http');
const fs = require('node:fs');

const outputPath = process.argv[2];
if (!outputPath) {
  console.error('usage: node capture-openai-span.cjs <output.json>');
  process.exit(2);
}

const { trace } = require('@opentelemetry/api');
const { logs } = require('@opentelemetry/api-logs');
const { NodeTracerProvider } = require('@opentelemetry/sdk-trace-node');
const { SimpleSpanProcessor } = require('@opentelemetry/sdk-trace-base');
const { LoggerProvider } = require('@opentelemetry/sdk-logs');
const { OTLPTraceExporter } = require('@opentelemetry/exporter-trace-otlp-http');
const { resourceFromAttributes } = require('@opentelemetry/resources');
const { registerInstrumentations } = require('@opentelemetry/instrumentation');
const { OpenAIInstrumentation } = require('@opentelemetry/instrumentation-openai');

const completion = {
  id: 'chatcmpl-capture-1',
  object: 'chat.completion',
  created: 1766000000,
  model: 'gpt-4o-mini-2024-07-18',
  choices: [{
    index: 0,
    message: { role: 'assistant', content: 'Paris is the capital of France.\nIt sits on the "Seine".' },
    finish_reason: 'stop',
  }],
  usage: { prompt_tokens: 24, completion_tokens: 12, total_tokens: 36 },
};

// One server plays both peers: OpenAI's chat endpoint and the OTLP/HTTP trace receiver.
function startServer(onTraces) {
  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8');
      if (req.url.endsWith('/chat/completions')) {
        res.writeHead(200, { 'content-type': 'application/json' });
        res.end(JSON.stringify(completion));
      } else if (req.url === '/v1/traces') {
        onTraces(body);
        res.writeHead(200, { 'content-type': 'application/json' });
        res.end('{}');
      } else {
        res.writeHead(404);
        res.end();
      }
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Adds every GenAI log record to the span it was emitted under.
const spanEventLogProcessor = {
  onEmit(record, context) {
    const span = trace.getSpan(context);
    const name = record.eventName || (record.attributes && record.attributes['event.name']);
    if (!span || !name) return;
    const attributes = {};
    for (const [key, value] of Object.entries(record.attributes || {})) {
      if (key !== 'event.name') attributes[key] = value;
    }
    for (const [key, value] of Object.entries(record.body || {})) {
      if (value === undefined || value === null) continue;
      attributes[key] = typeof value === 'object' ? JSON.stringify(value) : value;
    }
    span.addEvent(name, attributes, record.hrTime);
  },
  forceFlush: () => Promise.resolve(),
  shutdown: () => Promise.resolve(),
};

async function main() {
  let captured = null;
  const server = await startServer((body) => { captured = body; });
  const base = `http://127.0.0.1:${server.address().port}`;

  const tracerProvider = new NodeTracerProvider({
    resource: resourceFromAttributes({ 'service.name': 'openai-capture' }),
    spanProcessors: [new SimpleSpanProcessor(new OTLPTraceExporter({ url: `${base}/v1/traces` }))],
  });
  tracerProvider.register();
  const loggerProvider = new LoggerProvider({ processors: [spanEventLogProcessor] });
  logs.setGlobalLoggerProvider(loggerProvider);
  registerInstrumentations({
    instrumentations: [new OpenAIInstrumentation({ captureMessageContent: true })],
  });

  // Required after the instrumentation is registered, so that it is patched.
  const { OpenAI } = require('openai');
  const client = new OpenAI({ apiKey: 'sk-capture-not-a-key', baseURL: `${base}/v1` });
  await client.chat.completions.create({
    model: 'gpt-4o-mini',
    messages: [
      { role: 'system', content: 'You answer in one short sentence.' },
      { role: 'user', content: 'What is the capital of France?' },
    ],
  });

  await tracerProvider.forceFlush();
  await tracerProvider.shutdown();
  server.close();
  if (!captured) throw new Error('no span was exported');
  fs.writeFileSync(outputPath, JSON.stringify(JSON.parse(captured), null, 2) + '\n');
  console.log(`wrote ${outputPath}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
