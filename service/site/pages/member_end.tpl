{{%AUTOESCAPE context="HTML"}}
<p>Vill du avsluta medlemskapet för <span class="hel">{{EMAIL}}</span>? Din adress, ditt lösenord och allt annat om dig tas bort. Dina poäng finns kvar utan namn och syns inte längre på topplistorna. <strong>Det går inte att ångra.</strong></p>
<form method="post" action="{{MEMBER_END_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<input type="text" name="username" value="{{EMAIL}}" autocomplete="username" hidden>
<label for="password">Ditt lösenord, för säkerhets skull</label>
<input type="password" name="password" id="password" value="" maxlength="64" autocomplete="current-password" required{{#PASSWORD_WRONG}} aria-invalid="true" aria-describedby="fel"{{/PASSWORD_WRONG}}>
<button type="submit" class="farlig" id="avsluta">Ja, avsluta mitt medlemskap</button>
</form>
<p><a href="{{MEMBER_PATH}}">Nej, tillbaka till Mitt medlemskap</a></p>
