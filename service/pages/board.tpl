{{%AUTOESCAPE context="HTML"}}
{{#EMPTY}}
<p>{{EMPTY_TEXT}}</p>
{{/EMPTY}}
{{#TABLE}}
<table>
{{! A score's replay gets a last column here once the boards' scores carry one. }}
<tr><th>Plats</th><th>Medlem</th><th>{{VALUE_HEADING}}</th>{{#DATED}}<th>Datum</th>{{/DATED}}</tr>
{{#ROW}}
<tr><td>{{PLACE}}</td><td>{{MEMBER}}</td><td>{{VALUE}}</td>{{#DATED}}<td>{{DATE}}</td>{{/DATED}}</tr>
{{/ROW}}
</table>
{{/TABLE}}
