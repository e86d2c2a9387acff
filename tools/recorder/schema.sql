-- The recorder's tables: the database and these tables exist before the terminal records into them (the
-- recorder creates none). Run once in an empty database: psql -d <database> -f tools/recorder/schema.sql
-- Columns in the order the recorder writes them; every number numeric, so the server keeps exactly the
-- decimals written; times timestamp(0) in the market's clock; Ticks.holddif is text ("-" for no change).
-- Another period N needs one more table "KLine<N>" of the same columns as "KLine1".

CREATE TABLE "Report" (
  name text, code text,
  priceopen numeric, pricehigh numeric, pricelow numeric, priceclose numeric,
  volume numeric, hold numeric, pricepreclose numeric, priceavg numeric, pricepreavg numeric,
  volumecur numeric, holddif numeric,
  buyprice1 numeric, sellprice1 numeric, buyvolume1 numeric, sellvolume1 numeric,
  "time" timestamp(0)
);
CREATE INDEX "Report_code_name" ON "Report" (code, name);

CREATE TABLE "Ticks" (
  name text, code text,
  priceclose numeric, priceavg numeric, volumecur numeric,
  holddif text, property text,
  "time" timestamp(0)
);
CREATE INDEX "Ticks_code_time" ON "Ticks" (code, "time");

CREATE TABLE "KLine1" (
  code text, name text, "time" timestamp(0),
  priceopen numeric, pricehigh numeric, pricelow numeric, priceclose numeric, priceavg numeric,
  volume numeric, hold numeric,
  ma1 numeric, ma2 numeric, ma3 numeric
);
CREATE INDEX "KLine1_code_name_time" ON "KLine1" (code, name, "time");

CREATE TABLE "KLine5" (LIKE "KLine1" INCLUDING ALL);
CREATE TABLE "KLine15" (LIKE "KLine1" INCLUDING ALL);
CREATE TABLE "KLine60" (LIKE "KLine1" INCLUDING ALL);
CREATE TABLE "KLine1000" (LIKE "KLine1" INCLUDING ALL);
CREATE TABLE "KLine2000" (LIKE "KLine1" INCLUDING ALL);
CREATE TABLE "KLine3000" (LIKE "KLine1" INCLUDING ALL);
CREATE TABLE "KLine4000" (LIKE "KLine1" INCLUDING ALL);
