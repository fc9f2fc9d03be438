# psu-control plot data
Time	CH1 Voltage(V)	CH2 Voltage(V)	CH3 Voltage(V)
2026-12-13T01:18:53.123+01:00	12.5		3.3
2026-12-13T01:18:53.139+01:00	12.5	5	3.3
