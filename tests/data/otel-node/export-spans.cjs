// Sends spans through the OpenTelemetry SDK for Node.js and its OTLP/HTTP exporter, as a Node.js
// agent would, and prints every export's result and every warning the SDK logged as one JSON line.
// Usage: node export-spans.cjs <url> <proto|json> <span count> <none|gzip>
'use strict';
const { diag, DiagLogLevel } = require('@opentelemetry/api');
const { NodeTracerProvider } = require('@opentelemetry/sdk-trace-node');
const { BatchSpanProcessor } = require('@opentelemetry/sdk-trace-base');
const { resourceFromAttributes } = require('@opentelemetry/resources');

const [url, kind, countText, compression] = process.argv.slice(2);
const count = Number(countText);

// The exporters report a reply they cannot read through the SDK's diagnostic log, not their result.
const warnings = [];
const record = (...args) => warnings.push(args.map(String).join(' '));
diag.setLogger({ error: record, warn: record, info() {}, debug() {}, verbose() {} }, DiagLogLevel.WARN);

async function main() {
  const { OTLPTraceExporter } = kind === 'proto'
    ? require('@opentelemetry/exporter-trace-otlp-proto')
    : require('@opentelemetry/exporter-trace-otlp-http');
  const exporter = new OTLPTraceExporter({ url, compression, timeoutMillis: 20000 });
  const results = [];
  // Records what each export reports before handing it on.
  const recording = {
    export(spans, done) {
      exporter.export(spans, (result) => {
        results.push(result.code === 0 ? 'ok' : String(result.error));
        done(result);
      });
    },
    shutdown: () => exporter.shutdown(),
    forceFlush: () => (exporter.forceFlush ? exporter.forceFlush() : Promise.resolve()),
  };
  const provider = new NodeTracerProvider({
    resource: resourceFromAttributes({ 'service.name': `node-agent-${kind}-${compression}` }),
    spanProcessors: [new BatchSpanProcessor(recording, {
      maxExportBatchSize: 25, scheduledDelayMillis: 20, maxQueueSize: 100000,
    })],
  });
  const tracer = provider.getTracer('skorvel-exporter-test');
  for (let i = 0; i < count; i++) {
    const span = tracer.startSpan(`${kind}-${compression}-span-${i}`, {
      attributes: { 'gen_ai.request.model': 'gpt-test', 'test.index': i },
    });
    span.end();
  }
  await provider.forceFlush();
  await provider.shutdown();
  console.log(JSON.stringify({ exports: results.length, failures: results.filter((r) => r !== 'ok'), warnings }));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
